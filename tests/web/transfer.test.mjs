// What a player downloads: a first visit fetches each file of the site once, compressed, and a
// second fetches nothing but the page's revalidation, as the page, the service worker and the
// server's log all tell.
import assert from "node:assert/strict";
import { readdir } from "node:fs/promises";
import { after, test } from "node:test";

import {
    SITE, TIME_FACTOR, WebSession, finishTests, serve, skipWithout,
} from "./web_session.mjs";

after(finishTests);

const FIRST_VISIT_MOST = 1_100_000;

// The bytes that came over the network: what the service worker answered counts where it went
// to the network, in its own fetches.
const transferred = (fetches) => fetches.filter((entry) => !entry.answeredByServiceWorker)
    .reduce((total, entry) => total + entry.transferSize, 0);

// Why the browser cannot tell what its service worker fetched, or false where it can.
const workersUnread = skipWithout("workerAccess");

// Everything a visit fetches: once the runtime has started and the service worker serves the
// page, what the service worker fetched; then, played to the title logo, what the page and the
// service worker fetched since. Where the service worker cannot be read, the visit is played the
// same and nothing is read.
async function visit(session) {
    await session.page.waitForFunction(() => Module.calledRun === true &&
        navigator.serviceWorker.controller !== null,
    { timeout: 60000 * TIME_FACTOR, polling: 100 });
    const loaded = workersUnread ? [] : await session.fetches();
    await session.startWith("click");
    await session.waitForScreen((screen) => screen.width === 320 && screen.height === 200,
        "the title logo", 20000);
    const played = workersUnread ? [] : await session.fetches();
    return [...loaded.filter((entry) => entry.who !== "page"), ...played];
}

test("a first visit fetches each file once and a second only revalidates the page",
    async (t) => {
        const files = (await readdir(SITE)).filter((name) => !/\.(br|gz)$/.test(name));
        const server = await serve(SITE);
        const session = await WebSession.open(server.url);
        try {
            const first = await visit(session);
            const firstRequests = server.requests();
            await session.visit(server.url);
            const second = await visit(session);
            const secondRequests = server.requests().slice(firstRequests.length);
            await session.finish();

            t.diagnostic(`first visit: ${firstRequests.length} requests; second visit: ${
                secondRequests.length} requests (${
                secondRequests.map((request) => `${request.path} ${request.status}`)})`);

            // Each file of the site once, the page too: the service worker's revalidation of it
            // fetches no body.
            const path = (name) => (name === "index.html" ? "/" : `/${name}`);
            const answers = (requests, status) => Object.fromEntries(files.map((name) =>
                [name, requests.filter((request) => request.path === path(name) &&
                    request.status === status).length]));
            assert.deepEqual(answers(firstRequests, 200),
                Object.fromEntries(files.map((name) => [name, 1])));
            assert.deepEqual(firstRequests.filter((request) => request.status !== 200)
                .map((request) => `${request.path} ${request.status}`), ["/ 304"]);
            // The page and the service worker's script are asked after; the rest comes from the
            // service worker's cache.
            assert.deepEqual(secondRequests.filter((request) => request.status !== 304)
                .map((request) => `${request.path} ${request.status}`), []);

            await t.test("compressed, a first visit transfers at most 1.1 MB and a second no " +
                "more than the page", { skip: workersUnread }, (bytes) => {
                const page = first.find((entry) => entry.who === "page" &&
                    entry.name === server.url);
                bytes.diagnostic(`first visit: ${transferred(first)} bytes; second visit: ${
                    transferred(second)} bytes`);
                assert.ok(transferred(first) <= FIRST_VISIT_MOST,
                    `a first visit transfers ${transferred(first)} bytes`);
                assert.ok(transferred(second) <= page.transferSize,
                    `a second visit transfers ${transferred(second)} bytes, the page ${
                        page.transferSize}`);
            });
        } finally {
            await session.close();
            await server.stop();
        }
    });
