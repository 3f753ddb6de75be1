/* The input-method library: a first-in, first-out queue of input-method events between a
 * driver that turns the system's composition notifications into events and a consumer that
 * reads them one at a time. Built as a shared library of its own whose InputMethod_ functions
 * are exported unmangled with C linkage, so that any module loaded into the process can call
 * them. Every call returns a code (InputMethodResult) and, where a failure is named, leaves a
 * message as SDL's error text. Not thread-safe: call it from the main thread only. */
#ifndef PUSTULON_INPUTMETHOD_INPUT_METHOD_H
#define PUSTULON_INPUTMETHOD_INPUT_METHOD_H

#include <stdint.h>

/* Windows' exports are listed in input_method.def; its users import them from the DLL, so that
 * a function's address is the library's own. */
#if defined(_WIN32) && !defined(PUSTULON_BUILDING_INPUT_METHOD)
#define INPUT_METHOD_EXPORT __declspec(dllimport)
#elif defined(PUSTULON_BUILDING_INPUT_METHOD) && !defined(_WIN32)
#define INPUT_METHOD_EXPORT __attribute__((visibility("default")))
#else
#define INPUT_METHOD_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One UTF-16 code unit; texts end with a 0 unit. */
typedef uint16_t InputMethodChar;

enum InputMethodMessage {
    INPUT_METHOD_MESSAGE_ON = 0,
    INPUT_METHOD_MESSAGE_CHANGE = 1, /* the whole composition text, caret and target clause */
    INPUT_METHOD_MESSAGE_RESULT = 2, /* the committed text */
    INPUT_METHOD_MESSAGE_OFF = 3,
    INPUT_METHOD_MESSAGE_CHAR = 4
};

enum InputMethodResult {
    INPUT_METHOD_OK = 0,
    INPUT_METHOD_ALREADY_INITED = 1,
    INPUT_METHOD_NO_MEMORY = 2,
    INPUT_METHOD_NO_STRING = 3,
    INPUT_METHOD_UNKNOWN_MESSAGE = 4,
    INPUT_METHOD_NO_EVENT = 5,
    INPUT_METHOD_NO_INPUT_METHOD = 6,
    INPUT_METHOD_ALREADY_ENABLED = 8,
    INPUT_METHOD_ALREADY_DISABLED = 9,
    INPUT_METHOD_BOOTSTRAP_INVALID = 11
};

enum { INPUT_METHOD_NAME_UNITS = 256 };

/* A driver handed in by another module. Any operation may be empty. */
typedef struct InputMethodBootstrap {
    int (*available)(void); /* nonzero when the driver can work here */
    int (*init)(void);      /* 0 on success, else a code passed on */
    void (*quit)(void);
    int (*reset)(void);
    int (*validate)(void);
    int (*invalidate)(void);
    const InputMethodChar* (*name)(void);
    InputMethodChar nameBuffer[INPUT_METHOD_NAME_UNITS];
} InputMethodBootstrap;

INPUT_METHOD_EXPORT int InputMethod_Init(void);
INPUT_METHOD_EXPORT int InputMethod_InitFromOther(InputMethodBootstrap bootstrap);
INPUT_METHOD_EXPORT void InputMethod_Quit(void);
INPUT_METHOD_EXPORT int InputMethod_Reset(void);
INPUT_METHOD_EXPORT int InputMethod_Validate(void);
INPUT_METHOD_EXPORT int InputMethod_Invalidate(void);
/* Appends an event; CHANGE and RESULT need a text, which is copied. */
INPUT_METHOD_EXPORT int InputMethod_PostEvent(int32_t type, const InputMethodChar* text,
                                              int32_t caret, int32_t clauseStart,
                                              int32_t clauseLength);
INPUT_METHOD_EXPORT int32_t InputMethod_GetEventNumber(void);
/* The first event's type, or INPUT_METHOD_NO_EVENT. */
INPUT_METHOD_EXPORT int32_t InputMethod_GetCurrentMessage(void);
/* The first event's text, valid until that event is removed; NULL when there is none. */
INPUT_METHOD_EXPORT const InputMethodChar* InputMethod_GetCurrentEditingString(void);
INPUT_METHOD_EXPORT InputMethodChar InputMethod_GetCurrentChar(void);
INPUT_METHOD_EXPORT int32_t InputMethod_GetCurrentCursorPosition(void);
INPUT_METHOD_EXPORT int32_t InputMethod_GetCurrentCompositionPosition(void);
INPUT_METHOD_EXPORT int32_t InputMethod_GetCurrentCompositionLength(void);
INPUT_METHOD_EXPORT void InputMethod_MoveNextEvent(void);
/* The current driver's name, or NULL. */
INPUT_METHOD_EXPORT const InputMethodChar* InputMethod_GetInputMethodName(void);

#ifdef __cplusplus
} /* extern "C" */

namespace inputmethod {

// Whether the window hook handles compositions. The hook switches it on when it is installed;
// a driver's validate and invalidate change it.
INPUT_METHOD_EXPORT bool InputMethodEnabled();
INPUT_METHOD_EXPORT void SetInputMethodEnabled(bool enabled);

} // namespace inputmethod
#endif

#endif
