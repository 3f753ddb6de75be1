// The published site as an installable app that plays without the network: Chromium finds
// nothing missing for installing it, its manifest names the game and its icons, once its service
// worker has the build a reload with the server gone (the project's, or a plain one) starts the
// game and plays it, and a new build's worker replaces the kept build.
import assert from "node:assert/strict";
import { cp, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, test } from "node:test";

import {
    SITE, STORY_LAST_ROW, TIME_FACTOR, finishTests, skipWithout, withPage,
} from "./web_session.mjs";

after(finishTests);

// Waits until the site's service worker has kept the build and serves the page.
async function waitForServiceWorker(session) {
    await session.page.waitForFunction(() => navigator.serviceWorker.controller !== null,
        { timeout: 60000 * TIME_FACTOR, polling: 100 });
}

test("Chromium finds nothing missing for installing the site as an app",
    { skip: skipWithout("installCheck") }, async () => {
        await withPage(SITE, "", async (session) => {
            await waitForServiceWorker(session);
            const client = await session.page.createCDPSession();
            const { installabilityErrors } = await client.send("Page.getInstallabilityErrors");
            // Each test's browser context is a private one, where nothing installs; that is the
            // test's, not the site's.
            assert.deepEqual(
                installabilityErrors.filter((error) => error.errorId !== "in-incognito"), []);
            const { errors } = await client.send("Page.getAppManifest");
            assert.deepEqual(errors, []);
        });
    });

test("the site's manifest names the game and its icons", async () => {
    await withPage(SITE, "", async (session) => {
        const { url, manifest } = await session.page.evaluate(async () => {
            const address = document.querySelector("link[rel=manifest]").href;
            return { url: address, manifest: await (await fetch(address)).json() };
        });
        assert.equal(manifest.name, "The Pustulon");
        assert.ok(["fullscreen", "standalone"].includes(manifest.display), manifest.display);
        // Landscape suits the game, but a lock would keep a player who holds the device
        // upright from playing.
        assert.equal(manifest.orientation, undefined);
        const sizes = [];
        for (const icon of manifest.icons) {
            const picture = await session.page.evaluate(async (address) => {
                const image = new Image();
                image.src = address;
                await image.decode();
                return [image.naturalWidth, image.naturalHeight];
            }, new URL(icon.src, url).href);
            assert.equal(icon.sizes, picture.join("x"), icon.src);
            sizes.push(picture[0]);
        }
        assert.ok(sizes.includes(192) && sizes.includes(512), `icon sizes ${sizes}`);
    });
});

// On the project's server and on a plain static server alike.
for (const server of ["project", "plain"]) {
    test(`with the ${server} server gone, a reload starts the game from the kept build and plays`,
        async () => {
            await withPage(SITE, "", async (session, running) => {
                await waitForServiceWorker(session);
                // Stopping the server takes the network away from the service worker too.
                await running.stop();
                await session.page.reload({ waitUntil: "load" });
                await session.waitForState("waiting");
                await session.startWith("key");
                await session.waitForText((lines) => lines[23].trim() === STORY_LAST_ROW,
                    "the story", 60000);
                await session.keys("Space");
                await session.waitForScreen((screen) => screen.brand !== null, "a round");
            }, { server });
        });
}

// Publishes a new build over the kept one in `folder`, then plays it with the server gone.
async function playNextBuild(session, server, folder) {
    const cacheNames = () => session.page.evaluate(() => caches.keys());
    await waitForServiceWorker(session);
    const [kept] = await cacheNames();

    // A new build, as the build would write it: another page, and a service worker
    // with the new cache's name (their compressed copies gone, not to be sent stale).
    const page = join(folder, "index.html");
    await writeFile(page, (await readFile(page, "utf8")) + "<!-- the next build -->\n");
    const worker = join(folder, "service-worker.js");
    await writeFile(worker, (await readFile(worker, "utf8")).replace(kept,
        "pustulon-next-build"));
    for (const name of ["index.html", "service-worker.js"]) {
        await rm(join(folder, `${name}.br`));
        await rm(join(folder, `${name}.gz`));
    }

    await session.visit(server.url);
    assert.match(await session.page.content(), /the next build/);
    await session.page.waitForFunction(async () => {
        const names = await caches.keys();
        return names.length === 1 && names[0] === "pustulon-next-build";
    }, { timeout: 60000 * TIME_FACTOR, polling: 200 });

    await server.stop();
    await session.page.reload({ waitUntil: "load" });
    await session.waitForState("waiting");
    assert.match(await session.page.content(), /the next build/);
    await session.page.waitForFunction(() => Module.calledRun === true,
        { timeout: 60000 * TIME_FACTOR, polling: 100 });
}

test("a new build's service worker replaces the kept build, which then starts offline",
    async () => {
        const folder = await mkdtemp(join(tmpdir(), "pustulon-site-"));
        await cp(SITE, folder, { recursive: true });
        try {
            await withPage(folder, "", (session, server) => playNextBuild(session, server, folder));
        } finally {
            await rm(folder, { recursive: true, force: true });
        }
    });
