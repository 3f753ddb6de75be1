# The web edition's programs: the game and the scripted runner as scripts for the page, each with
# the game's four sounds at the root of its file system (the program's folder).
set(WEB_LINK_OPTIONS
    # The main thread's loop gives the browser its turn at every sleep and wait, and the program
    # and timer threads take their turns on the page's thread as coroutines (web_threads.cpp).
    -sASYNCIFY
    -sALLOW_MEMORY_GROWTH=1
    # The program's end runs its exit handlers and tells the page.
    -sEXIT_RUNTIME=1
    # The page starts the runtime on the player's first gesture, so that sound may start.
    -sINVOKE_RUN=0
    -sEXPORTED_RUNTIME_METHODS=callMain,FS,addRunDependency,removeRunDependency
    -sEXPORTED_FUNCTIONS=_main,_pustulon_answer_dialog,_pustulon_type_character
    # What SDL's browser audio calls from its own script.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/platform/web/sdl_library_functions.json"
    -sENVIRONMENT=web
    -sINITIAL_MEMORY=33554432)
foreach(sound ${GAME_SOUNDS})
    get_filename_component(sound_name ${sound} NAME)
    list(APPEND WEB_LINK_OPTIONS "SHELL:--preload-file ${sound}@/${sound_name}")
endforeach()

foreach(program pustulon scriptrun)
    target_link_options(${program} PRIVATE ${WEB_LINK_OPTIONS})
    set_property(TARGET ${program} APPEND PROPERTY LINK_DEPENDS ${GAME_SOUNDS})
endforeach()

# Each program's page: the game's is the site's index, with the app's manifest and icon that
# tools/build-web.sh makes; the runner's belongs to the test site, which has neither.
set(PROGRAM pustulon)
set(SCRIPT_RUNNER false)
set(PAGE_LINKS [[<link rel="manifest" href="pustulon.webmanifest">
<link rel="icon" type="image/png" href="icon-32.png">]])
configure_file(${CMAKE_SOURCE_DIR}/platform/web/page.html ${CMAKE_BINARY_DIR}/index.html @ONLY)
set(PROGRAM scriptrun)
set(SCRIPT_RUNNER true)
set(PAGE_LINKS [[<link rel="icon" href="data:,">]])
configure_file(${CMAKE_SOURCE_DIR}/platform/web/page.html ${CMAKE_BINARY_DIR}/scriptrun.html @ONLY)
