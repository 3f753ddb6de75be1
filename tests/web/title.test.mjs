// The title logo on the canvas is the desktop program's, pixel for pixel: the desktop picture
// is taken now from the real program under Xvfb, not kept as a file that could go stale.
import assert from "node:assert/strict";
import { after, test } from "node:test";

import {
    SITE, desktopTitleLogo, differingPixels, savePicture, finishTests, withPage,
} from "./web_session.mjs";

after(finishTests);

const logoShown = (screen) => screen.width === 320 && screen.height === 200 &&
    screen.lines[20].slice(18, 23) === "Games";

test("a click starts the game and its title logo is the desktop program's", async () => {
    const desktop = desktopTitleLogo();
    desktop.catch(() => {}); // awaited below; a failure before then must not go unhandled
    await withPage(SITE, "", async (session) => {
        assert.ok(await session.isShown("#start"), "no start layer");
        assert.equal(await session.page.$eval("#start", (layer) => layer.textContent.trim()),
            "Click or press a key to start");
        await session.startWith("click");
        assert.ok(!(await session.isShown("#start")), "the start layer is still shown");
        const web = await session.waitForScreen(logoShown, "the title logo", 20000);
        assert.ok(web.opaque, "the canvas has transparent pixels");
        const reference = await desktop;
        assert.deepEqual([web.width, web.height], [reference.width, reference.height]);
        const { count, first } = differingPixels(web, reference);
        if (count) {
            assert.fail(`${count} pixel(s) differ from the desktop logo, first ${
                first.join("; ")}` +
                `; pictures: ${await savePicture(web, "logo-web")} and ${
                    await savePicture(reference, "logo-desktop")}`);
        }
    });
});

// The page's thread runs the program too: a picture drawn before the sound device's long opening
// must still be painted before it, as the desktop's refresh thread shows it.
test("the title logo is painted before the sound device opens", async () => {
    await withPage(SITE, "", async (session) => {
        await session.page.evaluate(() => {
            const canvas = document.getElementById("canvas");
            const copy = document.createElement("canvas");
            const context = copy.getContext("2d", { willReadFrequently: true });
            const lit = () => {
                copy.width = canvas.width;
                copy.height = canvas.height;
                context.drawImage(canvas, 0, 0);
                return context.getImageData(0, 0, copy.width, copy.height).data
                    .some((value, at) => at % 4 !== 3 && value !== 0);
            };
            window.firstLitFrame = new Promise((resolve) => {
                const frame = () => {
                    if (lit()) resolve({ soundOutput: Boolean(Module.SDL2?.audioContext) });
                    else requestAnimationFrame(frame);
                };
                window.addEventListener("pointerdown", () => requestAnimationFrame(frame),
                    { capture: true, once: true });
            });
        });
        await session.startWith("click");
        const seen = await session.page.evaluate(() => window.firstLitFrame);
        assert.equal(seen.soundOutput, false, "the sound device opened before the logo showed");
        await session.waitForScreen(logoShown, "the title logo", 20000);
        await session.page.waitForFunction(() => Boolean(Module.SDL2?.audioContext),
            { timeout: 10000 });
    });
});
