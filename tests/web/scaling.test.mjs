// The canvas fills the page in whole device pixels: on any display the game's 640 x 400 screen
// shows at the largest whole number of device pixels a pixel that fits (on a 150 % display 3,
// never 1.5), following the page's size and its device pixel ratio as they change. Full screen
// (Alt+Enter) enlarges in whole steps too, and never shows the game smaller than the page did.
import assert from "node:assert/strict";
import { after, test } from "node:test";

import { SITE, STORY_LAST_ROW, TIME_FACTOR, finishTests, withPage } from "./web_session.mjs";

after(finishTests);

// In turn on one page; the fitting factor differs between neighbours, and a pixel of CSS would
// give another factor than a device pixel does. Each step changes the size as well: the
// browser's emulation of a pixel ratio tells the page nothing of a change of the ratio alone.
const VIEWPORTS = [
    { width: 1000, height: 700, deviceScaleFactor: 1.5, factor: 2 },
    { width: 1000, height: 720, deviceScaleFactor: 2, factor: 3 },
    { width: 1000, height: 640, deviceScaleFactor: 1.5, factor: 2 },
    { width: 700, height: 500, deviceScaleFactor: 1.5, factor: 1 },
    { width: 1300, height: 900, deviceScaleFactor: 2, factor: 4 },
    { width: 1280, height: 900, deviceScaleFactor: 1, factor: 2 },
];

test("the text screen shows in whole device pixels at every size and pixel ratio", async () => {
    await withPage(SITE, "", async (session) => {
        await session.startWith("key");
        await session.waitForText((lines) => lines[23].trim() === STORY_LAST_ROW, "the story",
            60000);
        for (const viewport of VIEWPORTS) {
            await session.page.setViewport(viewport);
            const described = `${viewport.width} x ${viewport.height} at ${
                viewport.deviceScaleFactor}`;
            await session.page.waitForFunction(
                (ratio) => window.devicePixelRatio === ratio, {}, viewport.deviceScaleFactor);
            assert.equal(await session.settledCanvasFit(), null, described);
            const shown = await session.shownCanvas();
            assert.equal(Math.round(shown.shownWidth / 640), viewport.factor, described);
        }
    });
});

// The lit part of the canvas as shown, in device pixels: where the story's star border is.
function litSize(page) {
    return page.$eval("#canvas", (canvas) => {
        const copy = document.createElement("canvas");
        copy.width = canvas.width;
        copy.height = canvas.height;
        const context = copy.getContext("2d", { willReadFrequently: true });
        context.drawImage(canvas, 0, 0);
        const { data } = context.getImageData(0, 0, canvas.width, canvas.height);
        let [left, top, right, bottom] = [canvas.width, canvas.height, -1, -1];
        for (let y = 0; y < canvas.height; y++) {
            for (let x = 0; x < canvas.width; x++) {
                const at = (y * canvas.width + x) * 4;
                if (data[at] || data[at + 1] || data[at + 2]) {
                    left = Math.min(left, x);
                    right = Math.max(right, x);
                    top = Math.min(top, y);
                    bottom = Math.max(bottom, y);
                }
            }
        }
        const scale = canvas.getBoundingClientRect().width * window.devicePixelRatio /
            canvas.width;
        return { width: (right - left + 1) * scale, height: (bottom - top + 1) * scale };
    });
}

async function pressAltEnter(page) {
    await page.keyboard.down("Alt");
    await page.keyboard.press("Enter");
    await page.keyboard.up("Alt");
}

// The game started in a 1280 x 900 page, which full screen enlarges, and at its story.
async function storyInAWidePage(session) {
    await session.page.setViewport({ width: 1280, height: 900 });
    await session.startWith("key");
    await session.waitForText((lines) => lines[23].trim() === STORY_LAST_ROW, "the story", 60000);
}

function waitForCanvasWidth(page, windowed) {
    return page.waitForFunction((windowed) =>
        (document.getElementById("canvas").width === 640) === windowed,
    { timeout: 10000 * TIME_FACTOR }, windowed);
}

test("full screen shows the game in whole steps and no smaller than the page did", async () => {
    await withPage(SITE, "", async (session) => {
        await storyInAWidePage(session);
        const before = await litSize(session.page);
        await pressAltEnter(session.page);
        await waitForCanvasWidth(session.page, false);
        assert.equal(await session.settledCanvasFit(), null);
        const after = await litSize(session.page);
        assert.ok(after.width >= before.width && after.height >= before.height,
            `in full screen the story's border spans ${after.width} x ${after.height} device ` +
            `pixels, before ${before.width} x ${before.height}`);
    });
});

test("a full screen the browser ends or refuses brings the game back to its window", async () => {
    await withPage(SITE, "", async (session) => {
        const { page } = session;
        await storyInAWidePage(session);
        // The browser's Escape: the window is back, and the next Alt+Enter is full screen again.
        await pressAltEnter(page);
        await waitForCanvasWidth(page, false);
        await page.evaluate(() => document.exitFullscreen());
        await waitForCanvasWidth(page, true);
        await pressAltEnter(page);
        await waitForCanvasWidth(page, false);
        assert.ok(await page.evaluate(() => document.fullscreenElement !== null));
        await pressAltEnter(page);
        await waitForCanvasWidth(page, true);
        // A refusal.
        await page.evaluate(() => {
            window.fullScreenRequests = 0;
            Element.prototype.requestFullscreen = () => {
                window.fullScreenRequests++;
                return Promise.reject(new TypeError("refused"));
            };
        });
        await pressAltEnter(page);
        await page.waitForFunction(() => window.fullScreenRequests === 1,
            { timeout: 10000 * TIME_FACTOR });
        await waitForCanvasWidth(page, true);
        assert.equal(await session.settledCanvasFit(), null);
        assert.equal(await page.evaluate(() => document.body.dataset.state), "running");
    });
});
