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
