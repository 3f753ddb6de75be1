// The game played in the page as on the desktop: a key after the start gesture, the title and
// the story, the rounds, a loss, "n" and Enter to the closing prompt, then the ended layer. The
// tab keeps the game's name all along.
import assert from "node:assert/strict";
import { after, test } from "node:test";

import {
    SITE, STORY_LAST_ROW, TIME_FACTOR, finishTests, skipWithout, withPage,
} from "./web_session.mjs";

after(finishTests);

test("a key leads through the story and the rounds to a loss and the closing prompt",
    async (t) => {
        await withPage(SITE, "", async (session) => {
            const titles = await session.watchTitles();
            await session.startWith("key");
            // The logo and the title sting play their whole sounds first.
            await session.waitForText((lines) => lines[23].trim() === STORY_LAST_ROW,
                "the story", 60000);
            assert.ok(!(await session.isShown("#sound-off")), "the page says sound is off");
            await session.keys("Space");
            await session.waitForScreen((screen) => screen.brand !== null, "a round");

            const { screen: loss, row, late } = await session.lose();
            assert.equal(loss.lines[row].trimEnd(),
                "AHHHH!!!!!  You've tried that.  The zit thrives and engulfs your whole");
            assert.equal(loss.lines[row + 1].trimEnd(), "face.   You die of starvation.");
            assert.equal(loss.lines[row + 2].slice(0, 18), `Your score is  ${late} .`);

            await session.keys("n", "Enter");
            const screen = await session.waitForText(
                (shown) => shown[24].startsWith("Press any key to continue"), "the closing prompt");
            // Near the bottom the text view scrolls: read the last lines above the prompt.
            const written = screen.lines.slice(0, 24).filter((line) => line.trim())
                .map((line) => line.trimEnd());
            assert.deepEqual(written.slice(-2), ["Do you dare? n", "The zit prevails once again!"]);
            assert.equal(await session.state(), "running");
            assert.deepEqual(await titles(), ["The Pustulon"]);

            await session.keys("Space");
            await session.waitForState("ended");
            assert.ok(await session.isShown("#ended"), "the ended layer is hidden");
            assert.match(await session.page.$eval("#ended", (layer) => layer.textContent),
                /ended/i);
            // A new document, without the old one's mark, at its start layer.
            await t.test("Play again reloads the page", { skip: skipWithout("reloadAfterEnd") },
                async () => {
                    await session.page.evaluate(() => { window.beforePlayAgain = true; });
                    await session.page.click("#play-again");
                    await session.page.waitForFunction(() => window.beforePlayAgain === undefined &&
                        document.body?.dataset.state === "waiting",
                    { timeout: 10000 * TIME_FACTOR, polling: 50 });
                });
        });
    });
