// A whole game by touch alone on an emulated phone, upright and on its side: the start line asks
// to tap, taps on the game are its key presses, the question is answered through the page's text
// field as a phone's keyboard types, and the canvas fills the screen (the page's rule for small
// device pixels).
import assert from "node:assert/strict";
import { after, test } from "node:test";

import {
    SITE, STORY_LAST_ROW, finishTests, skipWithout, withPage,
} from "./web_session.mjs";

after(finishTests);

test("the start line asks a phone's player to tap", { skip: skipWithout("coarsePointer") },
    async () => {
        await withPage(SITE, "", async (session) => {
            assert.equal(await session.page.$eval("#start",
                (layer) => layer.textContent.trim()), "Tap to start");
        }, { device: "iPhone 13" });
    });

for (const device of ["iPhone 13", "Pixel 5 landscape"]) {
    test(`a whole game by touch on ${device}`, async () => {
        await withPage(SITE, "", async (session) => {
            await session.startWith("tap");
            await session.waitForScreen((screen) => screen.width === 320, "the title logo",
                20000);
            assert.equal(await session.canvasFitProblem(), null);
            await session.waitForText((lines) => lines[23].trim() === STORY_LAST_ROW,
                "the story", 60000);
            assert.equal(await session.canvasFitProblem(), null);
            await session.anyKey();
            await session.waitForScreen((screen) => screen.brand !== null, "a round");

            // A tap on a good brand scores; one on a forbidden brand loses.
            const good = JSON.stringify(await session.waitForFreshBrand("good"));
            await session.anyKey();
            const next = await session.waitForScreen((shown) => shown.width === 640 &&
                JSON.stringify(shown.brand) !== good, "the round after the good brand");
            assert.ok(!next.lines.some((line) => line.startsWith("Do you dare? ")),
                "the tap on a good brand lost");
            const first = await session.lose();
            assert.equal(first.screen.lines[first.row + 2].slice(0, 18),
                `Your score is  ${first.late + 1} .`);

            // The question brings up the keyboard; "y" plays again.
            const field = await session.page.$eval("#entry", (entry) => ({
                attributes: ["autocomplete", "autocorrect", "autocapitalize", "spellcheck"]
                    .map((name) => entry.getAttribute(name)),
                fontSize: parseFloat(getComputedStyle(entry).fontSize),
            }));
            assert.deepEqual(field.attributes, ["off", "off", "off", "false"]);
            assert.ok(field.fontSize >= 16, `the field's font is ${field.fontSize} px`);
            await session.answer("y");
            await session.waitForScreen((screen) => screen.brand !== null, "a new round");
            assert.ok(!(await session.page.evaluate(
                () => document.activeElement === document.getElementById("entry"))),
            "the text field keeps the keyboard after the answer");

            const second = await session.lose();
            assert.equal(second.screen.lines[second.row + 2].slice(0, 18),
                `Your score is  ${second.late} .`);
            await session.answer("n");
            const closing = await session.waitForText(
                (shown) => shown[24].startsWith("Press any key to continue"),
                "the closing prompt");
            assert.ok(closing.lines.some((line) => line.startsWith("Do you dare? n")),
                "the answer is not on the screen");
            await session.anyKey();
            await session.waitForState("ended");
        }, { device });
    });
}
