// What every browser test shares: the site served by the project's own server, Debian's
// Chromium or Firefox ESR (PUSTULON_BROWSER) driven through puppeteer-core, the canvas's pixels
// read back and recognised by the desktop end-to-end harness (desktop_screen.py), and the page's
// console watched for errors.
import { execFileSync, spawn } from "node:child_process";
import { once } from "node:events";
import { cp, mkdir, mkdtemp, readFile, rm, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { basename, dirname, join } from "node:path";
import { createInterface } from "node:readline";
import { fileURLToPath } from "node:url";

import puppeteer, { KnownDevices } from "puppeteer-core";

const HERE = dirname(fileURLToPath(import.meta.url));
// The tree whose web build is tested; another worktree's can be named for a trial run.
export const PROJECT = process.env.PUSTULON_WEB_PROJECT || dirname(dirname(HERE));
export const SITE = join(PROJECT, "build-web");
export const TEST_SITE = join(PROJECT, "build-emscripten", "test-site");
// Debian's own interpreter: it has the numpy and PIL the harness needs.
const PYTHON = "/usr/bin/python3";
// Time limits stretch by this factor in slow builds and on a machine busy with other work, as
// the desktop harness's do, with the same measure of how busy.
export const TIME_FACTOR =
    Number(process.env.PUSTULON_TIME_FACTOR || "1") *
    Number(execFileSync(PYTHON, [join(PROJECT, "tests", "e2e", "machine_slowness.py")], {
        encoding: "utf8",
    }));

export const STORY_LAST_ROW = "Press any key to play.";

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The row (from 1) of the brand whose press lost, once the question after the loss shows three
// rows below it; else null.
function askedToDare(lines) {
    const index = lines.findIndex((line) => line.startsWith("Do you dare? "));
    return index < 0 ? null : index - 3;
}

function outputOf(child) {
    const output = { text: "" };
    child.stderr.on("data", (chunk) => (output.text += chunk));
    return output;
}

// How a site is served: by tools/serve-web.py, with the headers and encodings the README asks of
// a server (the project's), or by Python's own static server, which sends none of them (a plain
// host). Each is given the folder and prints its address on its first line.
const SERVERS = {
    project: {
        command: (root) => [join(PROJECT, "tools", "serve-web.py"), "--root", root, "--port", "0"],
        address: /^serving (http:\/\/127\.0\.0\.1:\d+\/)$/,
    },
    plain: {
        command: (root) => ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
            "--directory", root],
        address: /^Serving HTTP on 127\.0\.0\.1 port \d+ \((http:\/\/127\.0\.0\.1:\d+\/)\)/,
    },
};

// Serves `root` on a free port with the server named (see SERVERS); gives its address, the
// requests it has answered so far (from its log: method, path and status) and a stop function.
export async function serve(root, kind = "project") {
    const { command, address: agreed } = SERVERS[kind];
    const server = spawn(PYTHON, command(root), { stdio: ["ignore", "pipe", "pipe"] });
    const errors = outputOf(server);
    const lines = createInterface({ input: server.stdout });
    const first = await Promise.race([
        once(lines, "line").then(([line]) => line),
        once(server, "exit").then(() => null),
    ]);
    const address = first && agreed.exec(first);
    if (!address) {
        server.kill();
        throw new Error(`the ${kind} server did not start as agreed: first line ${
            JSON.stringify(first)}, errors: ${errors.text}`);
    }
    // Its later output is read and dropped, so that the pipe never fills.
    lines.on("line", () => {});
    return {
        url: address[1],
        requests: () => [...errors.text.matchAll(/"(GET|HEAD) (\S+) HTTP\/[\d.]+" (\d{3}) /g)]
            .map(([, method, path, status]) => ({ method, path, status: Number(status) })),
        async stop() {
            // Once only: a server killed before has a signal and no exit code.
            if (server.exitCode === null && server.signalCode === null) {
                server.kill();
                await once(server, "exit");
            }
        },
    };
}

// A copy of a site, so that the built one is never written to: without the files `leaveOut`
// picks by name, with the files `add` gives (name -> text). Its files keep their times, by which
// the server tells a fresh encoded copy from a stale one. Gives its folder, the names left out
// and a function that removes it.
async function copySite(site, { leaveOut = () => false, add = {} }) {
    const folder = await mkdtemp(join(tmpdir(), "pustulon-site-"));
    const left = [];
    await cp(site, folder, {
        recursive: true,
        preserveTimestamps: true,
        filter: (source) => {
            const out = source !== site && leaveOut(basename(source));
            if (out) {
                left.push(basename(source));
            }
            return !out;
        },
    });
    for (const [name, text] of Object.entries(add)) {
        await writeFile(join(folder, name), text);
    }
    return { folder, leftOut: left, remove: () => rm(folder, { recursive: true, force: true }) };
}

// The test site with the given scripts (name -> text) beside its page.
export function testSiteWith(scripts) {
    return copySite(TEST_SITE, { add: scripts });
}

// The game's site without the files `leaveOut(name)` picks.
export function siteWithout(leaveOut) {
    return copySite(SITE, { leaveOut });
}

// Reads screens through the desktop harness's text recognition: one python process a test file.
class ScreenReader {
    constructor() {
        this.process = spawn(PYTHON, [join(HERE, "desktop_screen.py"), "read"], {
            stdio: ["pipe", "pipe", "pipe"],
        });
        this.errors = outputOf(this.process);
        this.waiting = [];
        createInterface({ input: this.process.stdout }).on("line", (line) =>
            this.waiting.shift().resolve(JSON.parse(line)),
        );
        this.process.on("exit", () => {
            for (const request of this.waiting.splice(0)) {
                request.reject(new Error("the screen reader ended: " + this.errors.text));
            }
        });
    }

    describe(screen) {
        return new Promise((resolve, reject) => {
            this.waiting.push({ resolve, reject });
            this.process.stdin.write(
                JSON.stringify({ width: screen.width, height: screen.height }) + "\n");
            this.process.stdin.write(screen.rgb);
        });
    }

    close() {
        this.process.stdin.end();
    }
}

let reader = null;
function screenReader() {
    reader ??= new ScreenReader();
    return reader;
}

// The canvas's own pixels (its backing store, whatever the page's scaling), as RGB. A canvas
// of no size (the program's window gone) reads as an empty screen.
async function readCanvas(frame) {
    const read = await frame.evaluate(() => {
        const canvas = document.getElementById("canvas");
        const { width, height } = canvas;
        if (width === 0 || height === 0) {
            return { width: 0, height: 0, opaque: true, data: "" };
        }
        const copy = document.createElement("canvas");
        copy.width = width;
        copy.height = height;
        const context = copy.getContext("2d", { willReadFrequently: true });
        context.drawImage(canvas, 0, 0);
        const rgba = context.getImageData(0, 0, width, height).data;
        const rgb = new Uint8Array(width * height * 3);
        let opaque = true;
        for (let pixel = 0; pixel < width * height; pixel++) {
            rgb.set(rgba.subarray(pixel * 4, pixel * 4 + 3), pixel * 3);
            opaque &&= rgba[pixel * 4 + 3] === 255;
        }
        let binary = "";
        for (let at = 0; at < rgb.length; at += 0x8000) {
            binary += String.fromCharCode.apply(null, rgb.subarray(at, at + 0x8000));
        }
        return { width, height, opaque, data: btoa(binary) };
    });
    return {
        width: read.width,
        height: read.height,
        opaque: read.opaque,
        rgb: Buffer.from(read.data, "base64"),
    };
}

// Whether two canvas reads agree. On the text screen the story's star border (rows 1 and 22,
// columns 1 and 80) moves all the time and the cursor blinks: both are left out, as the desktop
// tests do.
function sameScreen(a, b) {
    if (a.width !== b.width || a.height !== b.height) {
        return false;
    }
    if (a.width !== 640 || a.height !== 400) {
        return a.rgb.equals(b.rgb);
    }
    const rowBytes = 640 * 3;
    const border = (y) => y < 16 || (y >= 21 * 16 && y < 22 * 16);
    // The rows where the blinking text cursor draws: the last four of each 16-row cell.
    const cursor = (y) => y % 16 >= 12;
    for (let y = 0; y < 400; ++y) {
        if (border(y) || cursor(y)) {
            continue;
        }
        const start = y * rowBytes + 8 * 3;
        const end = (y + 1) * rowBytes - 8 * 3;
        if (a.rgb.compare(b.rgb, start, end, start, end) !== 0) {
            return false;
        }
    }
    return true;
}

// The browsers the tests play in: how each is started, and what a test may need that it lacks
// (feature -> why), so that such a test skips there and says why.
const BROWSERS = {
    chromium: {
        name: "Chromium",
        launchOptions: () => ({
            executablePath: "/usr/bin/chromium",
            args: [
                "--no-sandbox",
                "--disable-gpu",
                "--disable-quic",
                "--no-first-run",
                "--disable-background-networking",
                "--disable-component-update",
                "--disable-sync",
            ],
        }),
        keyNames: {},
        lacks: {},
    },
    // Driven over WebDriver BiDi. On a machine without a sound device its sound output never
    // starts: the game plays on by the clock, and a test that needs sound asks for the mock output.
    firefox: {
        name: "Firefox ESR",
        launchOptions: ({ soundOutput }) => ({
            browser: "firefox",
            protocol: "webDriverBiDi",
            executablePath: "/usr/bin/firefox-esr",
            extraPrefsFirefox: soundOutput ? { "media.cubeb.force_mock_context": true } : {},
            // Headless, its screen is 1366 x 768 unless told, smaller than some tests' pages:
            // full screen would then be smaller than the page it came from.
            env: { ...process.env, MOZ_HEADLESS_WIDTH: "1920", MOZ_HEADLESS_HEIGHT: "1080" },
        }),
        // Over WebDriver BiDi a key that types a character is named by that character alone.
        keyNames: { Space: " " },
        lacks: {
            installCheck: "has no check of whether a site installs as an app",
            soundDevice: "has no sound output on a machine without a sound device, unless the " +
                "test file asks for its mock one",
            workerAccess: "runs no script in a worker over WebDriver BiDi, so what its " +
                "service worker fetched cannot be read",
            coarsePointer: "does not make an emulated phone's pointer coarse over WebDriver " +
                "BiDi, so the page takes it for a desktop",
        },
    },
};

export const BROWSER = process.env.PUSTULON_BROWSER || "chromium";
if (!Object.hasOwn(BROWSERS, BROWSER)) {
    throw new Error(`PUSTULON_BROWSER is ${BROWSER}; the tests play in ${
        Object.keys(BROWSERS).join(" or ")}`);
}

// For a test's `skip`: why the browser under test cannot run a test that needs `feature`, or
// false where it can.
export function skipWithout(feature) {
    const why = BROWSERS[BROWSER].lacks[feature];
    return why ? `${BROWSERS[BROWSER].name} ${why}` : false;
}

// Presses a key by puppeteer's name for it, as the browser under test knows it.
export function pressKey(page, name) {
    return page.keyboard.press(BROWSERS[BROWSER].keyNames[name] ?? name);
}

// Whether the browser started for this test file gets a sound output that runs even on a
// machine without a sound device; set before the first page opens.
let soundOutputNeeded = false;
export function needSoundOutput() {
    soundOutputNeeded = true;
}

// The browser under test with a fresh profile, one for each test file; each test gets a context
// of its own in it (no shared storage or cache).
class Browser {
    static async launch() {
        const profile = await mkdtemp(join(tmpdir(), `pustulon-${BROWSER}-`));
        try {
            const browser = await puppeteer.launch({
                ...BROWSERS[BROWSER].launchOptions({ soundOutput: soundOutputNeeded }),
                headless: true,
                userDataDir: profile,
                timeout: 60000 * TIME_FACTOR,
            });
            return new Browser(browser, profile);
        } catch (error) {
            await rm(profile, { recursive: true, force: true });
            throw error;
        }
    }

    constructor(browser, profile) {
        this.browser = browser;
        this.profile = profile;
    }

    async close() {
        await this.browser.close();
        await rm(this.profile, { recursive: true, force: true });
    }
}

let browser = null;
async function sharedBrowser() {
    browser ??= Browser.launch();
    return (await browser).browser;
}

// The process id of the shared browser (its helpers are its descendants), for measurements.
export async function browserProcessId() {
    return (await sharedBrowser()).process().pid;
}

// Makes every sound output of the page one the browser holds back, as a browser does that waits
// for a gesture the page never had: it stays suspended, and resume() neither runs it nor settles,
// until the page's pustulonSoundLetPlay is set. Runs before the page's own scripts (Chromium).
function holdSoundBack(page) {
    return page.evaluateOnNewDocument(() => {
        const BrowserAudioContext = window.AudioContext;
        window.AudioContext = class extends BrowserAudioContext {
            constructor(...options) {
                super(...options);
                super.suspend();
            }

            get state() {
                return window.pustulonSoundLetPlay ? super.state : "suspended";
            }

            resume() {
                return window.pustulonSoundLetPlay ? super.resume() : new Promise(() => {});
            }
        };
    });
}

// One page of the site in a fresh browser context, on an emulated device (one of puppeteer's
// KnownDevices, by name) where asked; a device with touch plays by tapping. With `soundHeldBack`
// the browser holds its sound back (holdSoundBack) until letSoundPlay. `prepare(page)` runs
// before the page loads (to intercept its requests); the page is then awaited in `state`. With
// `inFrame` the address is another site's page that shows the game in its frame, and the
// session plays the game there. Every console error and uncaught page error is kept; `finish`
// fails on any but the expected ones (patterns).
export class WebSession {
    static async open(url, { device = null, soundHeldBack = false, prepare = null,
        expectedErrors = [], state = "waiting", inFrame = false } = {}) {
        const context = await (await sharedBrowser()).createBrowserContext();
        const session = new WebSession(context,
            { device, soundHeldBack, prepare, expectedErrors, state, inFrame });
        await session.visit(url);
        return session;
    }

    constructor(context, { device = null, soundHeldBack = false, prepare = null,
        expectedErrors = [], state = "waiting", inFrame = false } = {}) {
        this.context = context;
        this.page = null;
        // The game's document: the page's own, or its frame's.
        this.frame = null;
        this.inFrame = inFrame;
        this.device = device;
        this.soundHeldBack = soundHeldBack;
        this.prepare = prepare;
        this.startState = state;
        this.tapping = false;
        this.expectedErrors = expectedErrors;
        this.consoleErrors = [];
        this.consoleLines = [];
    }

    // Opens the address in a new page of the session's context, as a later visit of the same
    // player: the browser's cache and the site's service worker are kept, an earlier page is
    // closed.
    async visit(url) {
        await this.page?.close();
        const page = await this.context.newPage();
        this.page = page;
        if (this.device) {
            const emulated = KnownDevices[this.device];
            if (!emulated) {
                throw new Error(`puppeteer knows no device ${this.device}`);
            }
            await page.emulate(emulated);
            this.tapping = emulated.viewport.hasTouch;
        }
        if (this.soundHeldBack) {
            await holdSoundBack(page);
        }
        await this.prepare?.(page);
        page.on("console", (message) => {
            this.consoleLines.push(`${message.type()}: ${message.text()}`);
            if (message.type() === "error") {
                const where = message.location();
                this.consoleErrors.push(
                    `${message.text()}${where?.url ? ` (${where.url})` : ""}`);
            }
        });
        // What a page throws need not be an Error.
        page.on("pageerror", (error) =>
            this.consoleErrors.push(`page error: ${error?.message ?? String(error)}`));
        await page.goto(url, { waitUntil: "load" });
        this.frame = this.inFrame ? page.mainFrame().childFrames()[0] : page.mainFrame();
        await this.waitForState(this.startState);
    }

    // What the page and the site's service worker fetched, as their resource timing tells: who,
    // the address, the bytes that came over the network (0 for what a cache served), and
    // whether the service worker answered (its own fetch for it, if any, is in its list). The
    // service worker outlives a page: each read gives its fetches since the last.
    async fetches() {
        const read = (who, clear) => {
            const entries = performance.getEntries().filter((entry) => "transferSize" in entry)
                .map(({ name, transferSize, workerStart }) =>
                    ({ who, name, transferSize, answeredByServiceWorker: workerStart > 0 }));
            if (clear) {
                performance.clearResourceTimings();
            }
            return entries;
        };
        const lists = [await this.page.evaluate(read, "page", false)];
        for (const target of this.context.targets()) {
            const worker = target.type() === "service_worker" ? await target.worker() : null;
            if (worker) {
                lists.push(await worker.evaluate(read, "service worker", true));
            }
        }
        return lists.flat();
    }

    state() {
        return this.frame.evaluate(() => document.body.dataset.state);
    }

    async waitForState(state, timeoutMs = 10000) {
        try {
            await this.frame.waitForFunction((wanted) => document.body.dataset.state === wanted,
                { timeout: timeoutMs * TIME_FACTOR, polling: 50 }, state);
        } catch (error) {
            throw new Error(`the page never reached state "${state}"; it is "${
                await this.state()}"${this.consoleReport()}`);
        }
    }

    // Whether the page shows the element (there, not hidden, not styled away).
    isShown(selector) {
        return this.frame.evaluate((wanted) => {
            const element = document.querySelector(wanted);
            if (!element || element.hidden) {
                return false;
            }
            const style = getComputedStyle(element);
            return style.display !== "none" && style.visibility !== "hidden";
        }, selector);
    }

    // Waits until the page shows the element, or hides it.
    async waitForShown(selector, shown = true, timeoutMs = 10000) {
        try {
            await this.frame.waitForFunction((wanted, shown) => {
                const element = document.querySelector(wanted);
                return (element !== null && !element.hidden &&
                    getComputedStyle(element).display !== "none") === shown;
            }, { timeout: timeoutMs * TIME_FACTOR, polling: 50 }, selector, shown);
        } catch (error) {
            throw new Error(`the page never ${shown ? "showed" : "hid"} ${selector}${
                this.consoleReport()}`);
        }
    }

    // Lets the sound the browser held back play from the page's next resume() on.
    letSoundPlay() {
        return this.frame.evaluate(() => {
            window.pustulonSoundLetPlay = true;
        });
    }

    // The length in seconds of one of the game's sound files, as its program has it.
    soundSeconds(name) {
        return this.frame.evaluate((path) => {
            const bytes = Module.FS.readFile(path);
            const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
            const bytesPerSecond = view.getUint32(28, true);
            // The chunks after the RIFF header, each a four-letter name and a size.
            for (let at = 12; at + 8 <= bytes.length;) {
                const size = view.getUint32(at + 4, true);
                if (String.fromCharCode(...bytes.subarray(at, at + 4)) === "data") {
                    return size / bytesPerSecond;
                }
                at += 8 + size + (size % 2);
            }
            throw new Error(`${path} has no sound data`);
        }, `/${name}`);
    }

    // Every title the page's tab has had from now on, the present one first: a function that
    // reads them.
    async watchTitles() {
        await this.page.evaluate(() => {
            window.pustulonTitles = [document.title];
            new MutationObserver(() => window.pustulonTitles.push(document.title))
                .observe(document.documentElement,
                    { subtree: true, childList: true, characterData: true });
        });
        return () => this.page.evaluate(() => window.pustulonTitles);
    }

    // Shows the page on a screen of another size and device pixel ratio (a viewport of
    // puppeteer's: a phone turning, a window resized, a zoom), and waits until the page has the
    // new ratio. Chromium's emulation.
    async emulateScreen(viewport) {
        await this.page.setViewport(viewport);
        await this.page.waitForFunction((ratio) => window.devicePixelRatio === ratio,
            { timeout: 10000 * TIME_FACTOR, polling: 50 }, viewport.deviceScaleFactor ?? 1);
    }

    // The start gesture: a key down, a click or a tap on the page. The page may be past
    // `running` (a dialog, the end) by the time it is looked at.
    async startWith(gesture) {
        if (gesture === "key") {
            await pressKey(this.page, "Space");
        } else if (gesture === "tap") {
            await this.tapCanvas();
        } else {
            await this.frame.click("#start");
        }
        try {
            await this.frame.waitForFunction(() => document.body.dataset.state !== "waiting",
                { timeout: 10000 * TIME_FACTOR, polling: 50 });
        } catch (error) {
            throw new Error(`the start gesture (${gesture}) did not start the page${
                this.consoleReport()}`);
        }
    }

    // Presses keys in turn with a short gap, as the desktop tests' xdotool does.
    async keys(...names) {
        for (const name of names) {
            await pressKey(this.page, name);
            await sleep(60);
        }
    }

    // A tap on the middle of the game's canvas.
    async tapCanvas() {
        const { x, y } = await this.frame.$eval("#canvas", (canvas) => {
            const box = canvas.getBoundingClientRect();
            return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
        });
        await this.page.touchscreen.tap(x, y);
    }

    // What the game takes for any key: Space, or a tap on a device with touch.
    async anyKey() {
        if (this.tapping) {
            await this.tapCanvas();
            await sleep(60);
        } else {
            await this.keys("Space");
        }
    }

    // Answers a line input: typed keys and Enter, or on a device with touch, text put into the
    // page's focused text field as a phone's keyboard does (no key events of its own) and the
    // keyboard's Enter.
    async answer(text) {
        if (!this.tapping) {
            await this.keys(...text, "Enter");
            return;
        }
        try {
            await this.frame.waitForFunction(() => document.activeElement?.id === "entry",
                { timeout: 10000 * TIME_FACTOR, polling: 50 });
        } catch (error) {
            throw new Error(`no text field took the focus for the answer${this.consoleReport()}`);
        }
        for (const character of text) {
            await this.page.keyboard.sendCharacter(character);
            await sleep(60);
        }
        await this.keys("Enter");
    }

    // The canvas as shown: its pixels, its size on the page in device pixels and the page's
    // room for it in device pixels.
    shownCanvas() {
        return this.frame.$eval("#canvas", (canvas) => {
            const ratio = window.devicePixelRatio;
            const box = canvas.getBoundingClientRect();
            return {
                width: canvas.width,
                height: canvas.height,
                ratio,
                shownWidth: box.width * ratio,
                shownHeight: box.height * ratio,
                left: box.left * ratio,
                top: box.top * ratio,
                roomWidth: Math.floor(window.innerWidth * ratio),
                roomHeight: Math.floor(window.innerHeight * ratio),
            };
        });
    }

    // Null when the canvas shows as the page has it, else what is wrong. Where a device pixel is
    // small (two or more to a CSS pixel), the canvas fills the page's width or height, whichever
    // binds, its other side within a device pixel of the frame's proportions; elsewhere it shows
    // at the largest whole number of device pixels a pixel that fits. Either way its size and
    // corner are whole device pixels, inside the page.
    async canvasFitProblem() {
        const shown = await this.shownCanvas();
        const fit = Math.min(shown.roomWidth / shown.width, shown.roomHeight / shown.height);
        const near = (a, b, within = 0) => Math.abs(a - b) <= within + 0.05;
        const whole = (value) => near(value, Math.round(value));
        const small = shown.ratio >= 2;
        const factor = small ? fit : Math.floor(fit);
        const fills = near(shown.shownWidth, shown.roomWidth) ||
            near(shown.shownHeight, shown.roomHeight);
        const sized = small
            ? fills && near(shown.shownWidth, shown.width * fit, 1) &&
                near(shown.shownHeight, shown.height * fit, 1)
            : factor >= 1 && near(shown.shownWidth, shown.width * factor) &&
                near(shown.shownHeight, shown.height * factor);
        const inside = shown.left > -0.05 && shown.top > -0.05 &&
            shown.left + shown.shownWidth < shown.roomWidth + 0.05 &&
            shown.top + shown.shownHeight < shown.roomHeight + 0.05;
        if (sized && inside &&
            [shown.shownWidth, shown.shownHeight, shown.left, shown.top].every(whole)) {
            return null;
        }
        return `a ${shown.width} x ${shown.height} canvas shows as ${shown.shownWidth} x ${
            shown.shownHeight} device pixels at (${shown.left}, ${shown.top}) in ${
            shown.roomWidth} x ${shown.roomHeight} (device pixel ratio ${shown.ratio}); ${
            small ? `filling it takes ${fit}` : `${factor} whole`} device pixels a pixel`;
    }

    // The page follows a change of size or pixel ratio when the browser tells it: the fit's
    // problem once it has gone (null), or the last one after a while.
    async settledCanvasFit(timeoutMs = 5000) {
        const deadline = Date.now() + timeoutMs * TIME_FACTOR;
        for (;;) {
            const problem = await this.canvasFitProblem();
            if (problem === null || Date.now() > deadline) {
                return problem;
            }
            await sleep(50);
        }
    }

    canvas() {
        return readCanvas(this.frame);
    }

    async describe(screen) {
        return { ...screen, ...(await screenReader().describe(screen)) };
    }

    // The first settled screen (two equal reads in a row) for which condition(screen) holds;
    // the screen carries its pixels, its text lines and the brand name shown.
    async waitForScreen(condition, what, timeoutMs = 15000) {
        const deadline = Date.now() + timeoutMs * TIME_FACTOR;
        let previous = null;
        let last = null;
        while (Date.now() < deadline) {
            const screen = await this.canvas();
            if (previous && sameScreen(previous, screen)) {
                last = await this.describe(screen);
                if (condition(last)) {
                    return last;
                }
            }
            previous = screen;
            await sleep(100);
        }
        throw new Error(`the canvas never showed ${what}; last read ${
            last ? `${last.width} x ${last.height}:\n${last.lines.join("\n")}` : "nothing settled"
        }${this.consoleReport()}`);
    }

    waitForText(condition, what, timeoutMs = 15000) {
        return this.waitForScreen((screen) => screen.width === 640 && screen.height === 400 &&
            condition(screen.lines), what, timeoutMs);
    }

    // Waits until a brand name of the kind ("forbidden" or "good") appears: seen on a read after
    // one without it, so that it is at most one read old and a key sent now most likely lands
    // while it is shown. Gives [brand, row, column] (row and column from 1), or null once a read
    // meets `until`.
    async waitForFreshBrand(kind, timeoutMs = 60000, until = null) {
        const forbidden = kind === "forbidden";
        const deadline = Date.now() + timeoutMs * TIME_FACTOR;
        // What shows at the start may have been up for a while: only a change seen here counts.
        let last = JSON.stringify((await this.describe(await this.canvas())).brand);
        while (Date.now() < deadline) {
            const screen = await this.describe(await this.canvas());
            if (until && until(screen)) {
                return null;
            }
            const brand = JSON.stringify(screen.brand);
            if (brand !== last && screen.brand && screen.forbidden === forbidden) {
                return screen.brand;
            }
            last = brand;
            await sleep(50);
        }
        throw new Error(`no fresh ${kind} brand name${
            this.consoleReport()}`);
    }

    // Presses on forbidden brands until one loses, as a player would. A press that a stalled
    // machine delivers after its brand has gone counts in the next round, and scores there when
    // that brand is good; when it is forbidden, the loss may come after this has seen the brand
    // change, and is taken without another press. Gives the screen, the losing brand's row
    // (from 1) and the presses that scored.
    async lose(presses = 15) {
        const lost = (shown) => shown.width === 640 && shown.height === 400 &&
            askedToDare(shown.lines) !== null;
        for (let late = 0; late < presses; late++) {
            const fresh = await this.waitForFreshBrand("forbidden", undefined, lost);
            if (fresh === null) {
                const screen = await this.waitForScreen(lost, "the loss");
                return { screen, row: askedToDare(screen.lines), late: late - 1 };
            }
            const brand = JSON.stringify(fresh);
            await this.anyKey();
            const screen = await this.waitForScreen((shown) => shown.width === 640 &&
                shown.height === 400 &&
                (askedToDare(shown.lines) !== null || JSON.stringify(shown.brand) !== brand),
            "the next round or the loss");
            const row = askedToDare(screen.lines);
            if (row !== null) {
                return { screen, row, late };
            }
        }
        throw new Error(`${presses} presses on forbidden brands did not lose`);
    }

    consoleReport() {
        return this.consoleLines.length
            ? `\nthe page's console:\n  ${this.consoleLines.slice(-30).join("\n  ")}`
            : "";
    }

    // Closes the page; then fails if it logged any error meanwhile that was not expected.
    async finish() {
        await this.close();
        const unexpected = this.consoleErrors.filter(
            (error) => !this.expectedErrors.some((pattern) => pattern.test(error)));
        if (unexpected.length) {
            throw new Error(`errors on the browser's console:\n  ${unexpected.join("\n  ")}`);
        }
    }

    async close() {
        if (this.context) {
            await this.context.close();
            this.context = null;
        }
    }
}

// Runs body(session, server) on a page of the site at `root` (+ `path`), served by the server
// named `server` (see SERVERS) and opened with the other options (see WebSession.open), then
// checks the console. With `inFrame`, the page is another site's (another origin, served
// plainly too) that shows the game's in a frame as a game portal does. The servers (unless the
// body stopped the game's already) and the browser are stopped whatever happens.
export async function withPage(root, path, body, { server: kind = "project", ...options } = {}) {
    const server = await serve(root, kind);
    const portal = options.inFrame ? await portalShowing(server.url + path) : null;
    let session = null;
    try {
        session = await WebSession.open(portal ? portal.url : server.url + path, options);
        await body(session, server);
        await session.finish();
    } finally {
        await session?.close();
        await server.stop();
        await portal?.stop();
    }
}

// Another site, at another origin (localhost rather than 127.0.0.1) and served plainly, whose
// page shows `address` in a frame as the README tells a game portal to. Gives its address and
// a function that stops it.
async function portalShowing(address) {
    const folder = await mkdtemp(join(tmpdir(), "pustulon-portal-"));
    await writeFile(join(folder, "index.html"), `<!doctype html>
<title>A game portal</title>
<link rel="icon" href="data:,">
<iframe src="${address}" allow="autoplay; fullscreen" width="800" height="600"></iframe>
`);
    const server = await serve(folder, "plain");
    return {
        url: server.url.replace("127.0.0.1", "localhost"),
        async stop() {
            await server.stop();
            await rm(folder, { recursive: true, force: true });
        },
    };
}

// Stops the browser and the screen reader; each test file calls it once its tests are done.
export async function finishTests() {
    reader?.close();
    reader = null;
    const launched = browser;
    browser = null;
    await (await launched?.catch(() => null))?.close();
}

// The desktop program's title logo as the desktop harness sees it, taken now under Xvfb.
export async function desktopTitleLogo() {
    const folder = await mkdtemp(join(tmpdir(), "pustulon-desktop-"));
    try {
        const file = join(folder, "logo.rgb");
        const child = spawn(PYTHON, [join(HERE, "desktop_screen.py"), "title-logo", file],
            { stdio: ["ignore", "pipe", "pipe"] });
        const errors = outputOf(child);
        let output = "";
        child.stdout.on("data", (chunk) => (output += chunk));
        const [code] = await once(child, "exit");
        if (code !== 0) {
            throw new Error(`the desktop program's title logo could not be taken (exit ${code}): ${
                errors.text}`);
        }
        const { width, height } = JSON.parse(output);
        return { width, height, rgb: await readFile(file) };
    } finally {
        await rm(folder, { recursive: true, force: true });
    }
}

// Writes a screen as a PPM picture (for a failure to be looked at); gives its path.
export async function savePicture(screen, name) {
    const folder = join(tmpdir(), "pustulon-web-failures");
    await mkdir(folder, { recursive: true });
    const path = join(folder, name + ".ppm");
    await writeFile(path, Buffer.concat([
        Buffer.from(`P6\n${screen.width} ${screen.height}\n255\n`), screen.rgb]));
    return path;
}

// The pixels where two pictures of one size differ: their count and the first few.
export function differingPixels(a, b) {
    const found = [];
    let count = 0;
    for (let pixel = 0; pixel < a.width * a.height; pixel++) {
        const at = pixel * 3;
        if (a.rgb.compare(b.rgb, at, at + 3, at, at + 3) !== 0) {
            count++;
            if (found.length < 5) {
                found.push(`(${pixel % a.width}, ${Math.floor(pixel / a.width)}): ${
                    [...a.rgb.subarray(at, at + 3)]} vs ${[...b.rgb.subarray(at, at + 3)]}`);
            }
        }
    }
    return { count, first: found };
}
