// The game played in the page as on the desktop: a key after the start gesture, the title and
// the story, the rounds, a loss, "n" and Enter to the closing prompt, then the ended layer. The
// same wherever the site is published: on a server that sends the README's headers, on a plain
// static server that sends none, and in a frame of another site (a game portal) served plainly
// too, where the player clicks the game first. The tab keeps the game's name all along.
import assert from "node:assert/strict";
import { after, test } from "node:test";

import {
    SITE, STORY_LAST_ROW, TIME_FACTOR, finishTests, skipWithout, withPage,
} from "./web_session.mjs";

after(finishTests);

const HOSTS = [
    { host: "served with the README's headers", start: "key", options: {} },
    { host: "on a plain static server", start: "key", options: { server: "plain" } },
    {
        host: "in a frame of another site, both served plainly",
        start: "click",
        options: { server: "plain", inFrame: true },
    },
];

for (const { host, start, options } of HOSTS) {
    test(`${host}, a key leads through the story and the rounds to a loss and the closing prompt`,
        async (t) => {
            await withPage(SITE, "", async (session) => {
                if (options.server === "plain") {
                    assert.equal(await session.frame.evaluate(() => crossOriginIsolated), false);
                }
                // A frame's game leaves the tab's title to the page around it.
                const titles = options.inFrame ? null : await session.watchTitles();
                await session.startWith(start);
                // The logo and the title sting play their whole sounds first.
                await session.waitForText((lines) => lines[23].trim() === STORY_LAST_ROW,
                    "the story", 60000);
                // The start gesture lets sound run where the browser has an output; where it
                // has none, the page says sound is off and the game plays on by the clock.
                assert.equal(await session.isShown("#sound-off"), Boolean(skipWithout("soundDevice")),
                    "whether the page says sound is off");
                await session.keys("Space");
                await session.waitForScreen((screen) => screen.brand !== null, "a round");

                const { screen: loss, row, late } = await session.lose();
                assert.equal(loss.lines[row].trimEnd(),
                    "AHHHH!!!!!  You've tried that.  The zit thrives and engulfs your whole");
                assert.equal(loss.lines[row + 1].trimEnd(), "face.   You die of starvation.");
                assert.equal(loss.lines[row + 2].slice(0, 18), `Your score is  ${late} .`);

                await session.keys("n", "Enter");
                const screen = await session.waitForText(
                    (shown) => shown[24].startsWith("Press any key to continue"),
                    "the closing prompt");
                // Near the bottom the text view scrolls: read the last lines above the prompt.
                const written = screen.lines.slice(0, 24).filter((line) => line.trim())
                    .map((line) => line.trimEnd());
                assert.deepEqual(written.slice(-2),
                    ["Do you dare? n", "The zit prevails once again!"]);
                assert.equal(await session.state(), "running");
                if (titles) {
                    assert.deepEqual(await titles(), ["The Pustulon"]);
                }

                await session.keys("Space");
                await session.waitForState("ended");
                assert.ok(await session.isShown("#ended"), "the ended layer is hidden");
                assert.match(await session.frame.$eval("#ended", (layer) => layer.textContent),
                    /ended/i);
                // A new document, without the old one's mark, at its start layer.
                await t.test("Play again reloads the page",
                    async () => {
                        await session.frame.evaluate(() => { window.beforePlayAgain = true; });
                        await session.frame.click("#play-again");
                        const game = session.inFrame ?
                            session.page.mainFrame().childFrames()[0] : session.page.mainFrame();
                        await game.waitForFunction(() => window.beforePlayAgain === undefined &&
                            document.body?.dataset.state === "waiting",
                        { timeout: 10000 * TIME_FACTOR, polling: 50 });
                    });
            }, options);
        });
}
