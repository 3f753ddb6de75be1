// The error dialog in the test site's page answers as the desktop box does: Yes goes on with the
// next line, No ends the program at once. Each button answers to a click and, focused, to Return
// and Space; Return with the focus left where the dialog put it is Yes, Escape is No. It fits a
// phone's screen.
import assert from "node:assert/strict";
import { after, test } from "node:test";

import { TIME_FACTOR, finishTests, pressKey, testSiteWith, withPage } from "./web_session.mjs";

after(finishTests);

const SCRIPT_NAME = "error-between-two-prints.txt";
const SCRIPT = 'Print "before"\nRaiseError 5\nPrint "after"\n';

const shows = (screen, word) => screen.lines.some((line) => line.trim() === word);

// A key on the focused button; Tab moves the focus from Yes to No, as the player would.
const onButton = (key, tabs) => async (page) => {
    for (let tab = 0; tab < tabs; tab++) {
        await pressKey(page, "Tab");
    }
    await pressKey(page, key);
};

const ANSWERS = [
    { answer: "the Yes button", press: (page) => page.click("#dialog-yes"), goesOn: true },
    { answer: "Return", press: (page) => pressKey(page, "Enter"), goesOn: true },
    { answer: "Return on Yes", press: onButton("Enter", 0), goesOn: true },
    { answer: "Space on Yes", press: onButton("Space", 0), goesOn: true },
    { answer: "the No button", press: (page) => page.click("#dialog-no"), goesOn: false },
    { answer: "Escape", press: (page) => pressKey(page, "Escape"), goesOn: false },
    { answer: "Return on No", press: onButton("Enter", 1), goesOn: false },
    { answer: "Space on No", press: onButton("Space", 1), goesOn: false },
];

for (const { answer, press, goesOn } of ANSWERS) {
    test(`${answer} ${goesOn ? "goes on with the next line" : "ends the program at once"}`,
        async () => {
            const site = await testSiteWith({ [SCRIPT_NAME]: SCRIPT });
            try {
                await withPage(site.folder, `scriptrun.html?script=${SCRIPT_NAME}`,
                    async (session) => {
                        await session.startWith("click");
                        await session.waitForState("dialog");
                        assert.ok(await session.isShown("#dialog"), "the dialog is hidden");
                        const dialog = await session.page.$eval("#dialog", (box) => ({
                            caption: box.querySelector("#dialog-caption").textContent,
                            message: box.querySelector("#dialog-message").innerText,
                            yes: box.querySelector("#dialog-yes").textContent.trim(),
                            no: box.querySelector("#dialog-no").textContent.trim(),
                        }));
                        assert.deepEqual(dialog, {
                            caption: "Unhandled Error #5",
                            message: "Line:2\nIllegal function call\nContinue?",
                            yes: "Yes",
                            no: "No",
                        });
                        // The program waits for the answer: the next line has not run.
                        const waiting = await session.waitForScreen(
                            (screen) => shows(screen, "before"), '"before"');
                        assert.ok(!shows(waiting, "after"), "the next line ran before the answer");

                        await press(session.page);
                        await session.page.waitForFunction(
                            () => document.body.dataset.state !== "dialog");
                        assert.ok(!(await session.isShown("#dialog")), "the dialog stays shown");
                        if (goesOn) {
                            await session.waitForScreen((screen) => shows(screen, "after"),
                                '"after"');
                            assert.equal(await session.state(), "running");
                        } else {
                            // A script that went on would wait at its end for good: the page
                            // ends only through No, and no screen before that shows the next
                            // line.
                            const deadline = Date.now() + 10000 * TIME_FACTOR;
                            for (;;) {
                                const screen = await session.describe(await session.canvas());
                                assert.ok(!shows(screen, "after"), "the next line ran after No");
                                if ((await session.state()) === "ended") {
                                    break;
                                }
                                assert.ok(Date.now() < deadline, "the program goes on after No");
                            }
                        }
                    });
            } finally {
                await site.remove();
            }
        });
}

test("the dialog fits a 360 px wide screen", async () => {
    const site = await testSiteWith({ [SCRIPT_NAME]: SCRIPT });
    try {
        await withPage(site.folder, `scriptrun.html?script=${SCRIPT_NAME}`, async (session) => {
            await session.startWith("tap");
            await session.waitForState("dialog");
            const fits = await session.page.$eval("#dialog-box", (box) => {
                const shown = box.getBoundingClientRect();
                return { left: shown.left, right: shown.right, room: window.innerWidth };
            });
            assert.equal(fits.room, 360);
            assert.ok(fits.left >= 0 && fits.right <= fits.room,
                `the dialog spans ${fits.left} to ${fits.right} px`);
            // A tap answers it as a click does.
            const yes = await session.page.$eval("#dialog-yes", (button) => {
                const shown = button.getBoundingClientRect();
                return { x: shown.left + shown.width / 2, y: shown.top + shown.height / 2 };
            });
            await session.page.touchscreen.tap(yes.x, yes.y);
            await session.waitForScreen((screen) => shows(screen, "after"), '"after"');
        }, { device: "Galaxy S8" });
    } finally {
        await site.remove();
    }
});
