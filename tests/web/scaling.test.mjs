// The canvas fills the page: on a display of large device pixels the game's 640 x 400 screen
// shows at the largest whole number of device pixels a pixel that fits (on a 150 % display 3,
// never 1.5); where they are small (a phone's, two or more to a CSS pixel), it fills the width or
// the height, whichever binds, at any factor. It follows the page's size and its device pixel
// ratio as they change, and a phone as it turns. Full screen (Alt+Enter) enlarges in whole steps
// too, on a phone as the page does, and never shows the game smaller than the page did.
import assert from "node:assert/strict";
import { after, test } from "node:test";

import { SITE, STORY_LAST_ROW, TIME_FACTOR, finishTests, withPage } from "./web_session.mjs";

after(finishTests);

// In turn on one page, with the width the story's canvas shows at in device pixels: the fitting
// factor differs between neighbours, a pixel of CSS would give another factor than a device pixel
// does, and at a ratio of 2 the width binds at a factor just above a whole one. Each step
// changes the size as well: the browser's emulation of a pixel ratio tells the page nothing of a
// change of the ratio alone.
const VIEWPORTS = [
    { width: 1000, height: 700, deviceScaleFactor: 1.5, shownWidth: 1280 },
    { width: 1000, height: 720, deviceScaleFactor: 2, shownWidth: 2000 },
    { width: 1000, height: 640, deviceScaleFactor: 1.5, shownWidth: 1280 },
    { width: 700, height: 500, deviceScaleFactor: 1.5, shownWidth: 640 },
    { width: 1300, height: 900, deviceScaleFactor: 2, shownWidth: 2600 },
    { width: 1280, height: 900, deviceScaleFactor: 1, shownWidth: 1280 },
];

test("the text screen fits the page at every size and pixel ratio", async () => {
    await withPage(SITE, "", async (session) => {
        await session.startWith("key");
        await session.waitForText((lines) => lines[23].trim() === STORY_LAST_ROW, "the story",
            60000);
        for (const { shownWidth, ...viewport } of VIEWPORTS) {
            await session.emulateScreen(viewport);
            const described = `${viewport.width} x ${viewport.height} at ${
                viewport.deviceScaleFactor}`;
            assert.equal(await session.settledCanvasFit(), null, described);
            const shown = await session.shownCanvas();
            assert.equal(Math.round(shown.shownWidth), shownWidth, described);
        }
    });
});

// A phone turned on its side and upright, at three device pixel ratios (the first two a Pixel 5),
// in turn on one page that started upright on a Pixel 5: the story's canvas as shown, in device
// pixels, fills the width upright and the height on the side. Each step changes the size, as in
// VIEWPORTS.
const PHONES = [
    { width: 851, height: 393, deviceScaleFactor: 2.75, shown: [1728, 1080] },
    { width: 393, height: 851, deviceScaleFactor: 2.75, shown: [1080, 675] },
    { width: 780, height: 360, deviceScaleFactor: 2, shown: [1152, 720] },
    { width: 360, height: 780, deviceScaleFactor: 2, shown: [720, 450] },
    { width: 390, height: 844, deviceScaleFactor: 3, shown: [1170, 731] },
    { width: 844, height: 390, deviceScaleFactor: 3, shown: [1872, 1170] },
];

// The game started by a tap on a Pixel 5 and at its story.
async function storyOnAPhone(session) {
    await session.startWith("tap");
    await session.waitForText((lines) => lines[23].trim() === STORY_LAST_ROW, "the story", 60000);
}

test("a phone fills its screen with the picture, upright, on its side and as it turns",
    async () => {
        await withPage(SITE, "", async (session) => {
            await storyOnAPhone(session);
            for (const { shown: expected, ...screen } of PHONES) {
                await session.emulateScreen({ ...screen, isMobile: true, hasTouch: true,
                    isLandscape: screen.width > screen.height });
                const described = `${screen.width} x ${screen.height} at ${
                    screen.deviceScaleFactor}`;
                assert.equal(await session.settledCanvasFit(), null, described);
                const shown = await session.shownCanvas();
                assert.deepEqual([shown.shownWidth, shown.shownHeight].map(Math.round), expected,
                    described);
            }
        }, { device: "Pixel 5" });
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

test("on a phone full screen fills the screen as the page does", async () => {
    await withPage(SITE, "", async (session) => {
        await storyOnAPhone(session);
        const before = await litSize(session.page);
        await pressAltEnter(session.page);
        await session.page.waitForFunction(() => document.fullscreenElement !== null,
            { timeout: 10000 * TIME_FACTOR });
        assert.equal(await session.settledCanvasFit(), null);
        const after = await litSize(session.page);
        assert.ok(after.width >= before.width && after.height >= before.height,
            `in full screen the story's border spans ${after.width} x ${after.height} device ` +
            `pixels, before ${before.width} x ${before.height}`);
    }, { device: "Pixel 5 landscape" });
});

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
