// What the page says when the game cannot run: a file of the game that did not arrive, or a page
// served without the headers that isolate it (the game's threads need them). Each shows its
// message in the state "failed" at once, and no gesture turns it into the game's end.
import assert from "node:assert/strict";
import { after, test } from "node:test";

import { SITE, finishTests, pressKey, siteWithout, withPage } from "./web_session.mjs";

after(finishTests);

// The site's files are found by how their names end, whatever comes before.
const FILES = [
    { file: "the WebAssembly", leaveOut: (name) => name.endsWith(".wasm") },
    { file: "the data", leaveOut: (name) => name.endsWith(".data") },
    {
        file: "the script",
        leaveOut: (name) => name.startsWith("pustulon.") && name.endsWith(".js") &&
            !name.includes(".worker."),
    },
];

async function assertFailed(session, ...words) {
    await session.waitForState("failed");
    assert.ok(await session.isShown("#failed"), "the failure is not shown");
    for (const hidden of ["#start", "#ended", "#dialog"]) {
        assert.ok(!(await session.isShown(hidden)), `${hidden} is shown`);
    }
    const message = await session.page.$eval("#failed-message", (text) => text.textContent);
    for (const word of words) {
        assert.ok(message.includes(word), `the message does not name ${word}: ${message}`);
    }
    // A gesture starts nothing and ends nothing.
    await session.page.mouse.click(10, 10);
    await pressKey(session.page, "Space");
    assert.equal(await session.state(), "failed");
    return message;
}

for (const { file, leaveOut } of FILES) {
    test(`without ${file} file the page says which file is missing`, async () => {
        const site = await siteWithout(leaveOut);
        try {
            assert.equal(site.leftOut.length, 1, `left out ${site.leftOut.join(", ")}`);
            await withPage(site.folder, "", async (session) => {
                const message = await assertFailed(session, site.leftOut[0]);
                assert.match(message, /reload/i);
            }, { state: "failed", expectedErrors: [/404/, /Not Found/i, /Aborted\(/] });
        } finally {
            await site.remove();
        }
    });
}

test("a page served without the isolation headers says what the server must send", async () => {
    const prepare = async (page) => {
        await page.setRequestInterception(true);
        page.on("request", async (request) => {
            if (!request.isNavigationRequest()) {
                request.continue();
                return;
            }
            const answer = await fetch(request.url());
            request.respond({
                status: answer.status,
                contentType: answer.headers.get("content-type"),
                body: Buffer.from(await answer.arrayBuffer()),
            });
        });
    };
    await withPage(SITE, "", async (session) => {
        assert.equal(await session.page.evaluate(() => crossOriginIsolated), false);
        await assertFailed(session, "Cross-Origin-Opener-Policy: same-origin",
            "Cross-Origin-Embedder-Policy: require-corp");
    }, { prepare, state: "failed", expectedErrors: [/SharedArrayBuffer/] });
});
