// The program's threads take turns on the page's one thread: a long stretch of statements that
// never waits still gives the page its turns, whose frames show what the stretch has done so
// far.
import assert from "node:assert/strict";
import { after, test } from "node:test";

import { finishTests, testSiteWith, withPage } from "./web_session.mjs";

after(finishTests);

// After a key, a million statements that each write an "A" into the first cell of
// the last row, then "after" on the second row.
const STRETCH = 1000000;
const SCRIPT_NAME = "long-stretch.txt";
const SCRIPT = ['Print "before"', "AwaitBufferedKey",
    ...Array(STRETCH).fill("PokeMemory 0xB8F00 0x41"), 'Print "after"', ""].join("\n");

// Watches, frame by frame, the canvas's first cell of the last row and of the second row (above
// the cursor's lines): the frames where each first shows ink.
function watchFirstCells() {
    const context = document.getElementById("canvas").getContext("2d");
    const inked = (y) => context.getImageData(0, y, 8, 12).data
        .some((value, index) => index % 4 !== 3 && value > 0);
    const seen = { lastRow: null, secondRow: null };
    window.firstInkFrames = seen;
    let frame = 0;
    const look = () => {
        frame++;
        seen.lastRow ??= inked(384) ? frame : null;
        seen.secondRow ??= inked(16) ? frame : null;
        if (seen.secondRow === null) requestAnimationFrame(look);
    };
    requestAnimationFrame(look);
}

test("a long stretch of statements that never waits leaves the page drawing", async () => {
    const site = await testSiteWith({ [SCRIPT_NAME]: SCRIPT });
    try {
        await withPage(site.folder, `scriptrun.html?script=${SCRIPT_NAME}`, async (session) => {
            await session.startWith("click");
            const shows = (lines, word) => lines.some((line) => line.trim() === word);
            await session.waitForText((lines) => shows(lines, "before"), '"before"', 60000);
            await session.page.evaluate(watchFirstCells);
            await session.keys("Space");
            await session.waitForText((lines) => shows(lines, "after"), '"after"', 60000);
            const frames = await session.page.evaluate(() => window.firstInkFrames);
            // Had the stretch kept the page's turns, both would show in the one frame after it.
            assert.ok(frames.lastRow !== null && frames.lastRow < frames.secondRow,
                `the stretch's "A" first showed in frame ${frames.lastRow}, "after" in ${
                    frames.secondRow}`);
        });
    } finally {
        await site.remove();
    }
});
