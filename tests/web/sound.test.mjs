// The browser's sound output rests while nothing plays, since it would keep mixing silence on a
// busy core, and starts again for the next sound, which then plays to its end as the first did.
// While the browser holds sound back, the page says so in one line, gone once sound runs; the
// game goes on meanwhile, each sound taking its length.
import assert from "node:assert/strict";
import { after, test } from "node:test";

import {
    SITE, STORY_LAST_ROW, TIME_FACTOR, finishTests, needSoundOutput, testSiteWith, withPage,
} from "./web_session.mjs";

after(finishTests);
// The output's rest is watched: it has to run first, device or not.
needSoundOutput();

const SCRIPT_NAME = "sound-after-a-rest.txt";
const POLLS = 40;
// Made by the test: a key or a click would have the browser resume the output by itself.
const GO = "/go";

// Plays the game's shortest sound, polling every 100 ms whether it still plays; waits for the
// file GO; plays it again the same way. Each poll prints "line: -1" or "line: 0" to the console.
function script() {
    const plays = [];
    const lines = ['OpenSound "zit.wav"'];
    for (const play of [0, 1]) {
        if (play === 1) {
            lines.push(`AwaitFile "${GO}"`);
        }
        lines.push("PlaySound 1");
        const polls = [];
        for (let poll = 0; poll < POLLS; poll++) {
            polls.push(lines.length + 1);
            lines.push("SoundPlaying 1", "Pause 100");
        }
        plays.push(polls);
    }
    return { text: `${lines.join("\n")}\n`, plays };
}

// The output rests a few seconds after the last sound.
const rests = (page) => page.waitForFunction(() => Module.SDL2.audioContext.state === "suspended",
    { timeout: 20000 * TIME_FACTOR, polling: 100 });

test("the sound output rests in silence and the next sound plays to its end", async () => {
    const { text, plays } = script();
    const site = await testSiteWith({ [SCRIPT_NAME]: text });
    try {
        await withPage(site.folder, `scriptrun.html?script=${SCRIPT_NAME}`, async (session) => {
            await session.startWith("click");
            await session.page.waitForFunction(() => Module.SDL2?.audioContext?.state === "running",
                { timeout: 10000 * TIME_FACTOR, polling: 50 });
            // The first sound has ended: the output rests.
            await rests(session.page);

            await session.page.evaluate((name) => Module.FS.writeFile(name, ""), GO);
            // The script waits at its end; its last poll tells that it got there.
            const printed = new Map();
            const lastPoll = plays.at(-1).at(-1);
            const deadline = Date.now() + 30000 * TIME_FACTOR;
            while (!printed.has(lastPoll)) {
                assert.ok(Date.now() < deadline, "the script never got to its end");
                await new Promise((resolve) => setTimeout(resolve, 200));
                for (const line of session.consoleLines) {
                    const value = line.match(/^log: (\d+): (-?\d+)$/);
                    if (value) printed.set(Number(value[1]), value[2]);
                }
            }
            for (const [play, polls] of plays.entries()) {
                const answers = polls.map((line) => printed.get(line));
                const ended = answers.indexOf("0");
                assert.ok(ended > 0, `play ${play + 1} never played or never ended: ${answers}`);
                assert.deepEqual(new Set(answers.slice(0, ended)), new Set(["-1"]));
                assert.deepEqual(new Set(answers.slice(ended)), new Set(["0"]));
            }
            // Woken once, it rests again.
            await rests(session.page);
        });
    } finally {
        await site.remove();
    }
});

const SOUND_OFF = "Sound is off: tap or press a key to turn it on";

test("with sound held back the game reaches the story and a round on time, and says so",
    async () => {
        await withPage(SITE, "", async (session) => {
            await session.startWith("key");
            await session.waitForScreen((screen) => screen.width === 320, "the title logo", 20000);
            // Each sound holds the game for its length, and a second at most besides.
            const [jingle, sting] = [await session.soundSeconds("fhg.wav"),
                await session.soundSeconds("zit.wav")];
            await session.waitForText((lines) => lines[3].trim() === "The Pustulon",
                "the story's title", (jingle + 1) * 1000);
            await session.waitForText((lines) => lines[23].trim() === STORY_LAST_ROW,
                "the whole story", (sting + 1) * 1000);
            await session.waitForShown("#sound-off");
            assert.equal(await session.page.$eval("#sound-off", (line) => line.textContent),
                SOUND_OFF);
            await session.keys("Space");
            await session.waitForScreen((screen) => screen.brand !== null, "a round");
            // The key asked for sound again, and the browser still holds it back.
            assert.ok(await session.isShown("#sound-off"), "the line went with sound still off");
        }, { soundHeldBack: true });
    });

test("the line that sound is off goes once a key lets it run", async () => {
    await withPage(SITE, "", async (session) => {
        await session.startWith("click");
        await session.waitForShown("#sound-off");
        await session.letSoundPlay();
        // Shift alone is no key press to the game, but a gesture to the browser.
        await session.keys("Shift");
        await session.waitForShown("#sound-off", false);
        assert.equal(await session.page.evaluate(() => Module.SDL2.audioContext.state),
            "running");
    }, { soundHeldBack: true });
});
