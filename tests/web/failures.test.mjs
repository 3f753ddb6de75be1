// What the page says when the game cannot run: a file of the game that did not arrive. Each
// shows its message in the state "failed" at once, and no gesture turns it into the game's end.
import assert from "node:assert/strict";
import { after, test } from "node:test";

import { finishTests, pressKey, siteWithout, withPage } from "./web_session.mjs";

after(finishTests);

// The site's files are found by how their names end, whatever comes before.
const FILES = [
    { file: "the WebAssembly", leaveOut: (name) => name.endsWith(".wasm") },
    { file: "the data", leaveOut: (name) => name.endsWith(".data") },
    {
        file: "the script",
        leaveOut: (name) => name.startsWith("pustulon.") && name.endsWith(".js"),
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
