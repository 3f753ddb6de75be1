// The game played in the page as on the desktop: a key after the start gesture, the title and
// the story, the rounds, a loss, "n" and Enter to the closing prompt, then the ended layer. The
// same wherever the site is published: on a server that sends the README's headers, on a plain
// static server that sends none, and in a frame of another site (a game portal) served plainly
// too, where the player clicks the game first.
import assert from "node:assert/strict";
import { after, test } from "node:test";

import { SITE, STORY_LAST_ROW, finishTests, withPage } from "./web_session.mjs";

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
        async () => {
            await withPage(SITE, "", async (session) => {
                if (options.server === "plain") {
                    assert.equal(await session.frame.evaluate(() => crossOriginIsolated), false);
                }
                await session.startWith(start);
                // The logo and the title sting play their whole sounds first.
                await session.waitForText((lines) => lines[23].trim() === STORY_LAST_ROW,
                    "the story", 60000);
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

                await session.keys("Space");
                await session.waitForState("ended");
                assert.ok(await session.isShown("#ended"), "the ended layer is hidden");
                assert.match(await session.frame.$eval("#ended", (layer) => layer.textContent),
                    /ended/i);
                // Play again reloads the page, back to its start layer.
                await Promise.all([session.frame.waitForNavigation(),
                    session.frame.click("#play-again")]);
                await session.waitForState("waiting");
            }, options);
        });
}
