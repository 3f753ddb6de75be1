// The web edition's figures in Debian's Chromium, printed as JSON for figures.py: the browser's
// share of a core at the story, at the still "Do you dare? " prompt and at pages of its own that
// change no more than those screens do (all of Chromium's processes, from /proc), key to canvas
// change at the story and typing at the prompt (and at a page of its own that shows a key as soon
// as a page can), and the start click to the first logo frame.
// Latencies are taken inside the page: from the key's or click's event time to the first
// animation frame that sees the canvas changed.
import { readFile, readdir } from "node:fs/promises";

import {
    SITE, STORY_LAST_ROW, WebSession, browserProcessId, finishTests, serve,
} from "../tests/web/web_session.mjs";

const IDLE_SECONDS = 10;
const TYPING_TRIALS = 20;
const STORY_TRIALS = 10;
const FIRST_FRAME_TRIALS = 5;
const CLOCK_TICKS = 100;
// The sound output rests a few seconds after the last sound; a player at a still screen sits
// there longer than that.
const SOUND_REST_MS = 5000;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Processor ticks of every process under `root`, by process id.
async function ticksUnder(root) {
    const parents = new Map();
    const ticks = new Map();
    for (const name of await readdir("/proc")) {
        if (!/^\d+$/.test(name)) continue;
        try {
            const fields = (await readFile(`/proc/${name}/stat`, "utf8")).split(") ")[1].split(" ");
            parents.set(name, fields[1]);
            ticks.set(name, Number(fields[11]) + Number(fields[12]));
        } catch {
            // Gone meanwhile.
        }
    }
    const under = new Map();
    for (const [pid, tick] of ticks) {
        for (let at = pid; at && at !== "0"; at = parents.get(at)) {
            if (at === String(root)) {
                under.set(pid, tick);
                break;
            }
        }
    }
    return under;
}

async function browserShare(seconds) {
    const root = await browserProcessId();
    const before = await ticksUnder(root);
    await sleep(seconds * 1000);
    const after = await ticksUnder(root);
    let used = 0;
    for (const [pid, tick] of after) used += tick - (before.get(pid) ?? 0);
    return (100 * used) / (CLOCK_TICKS * seconds);
}

// Arms the page: the next key down or pointer down starts a clock, and each animation frame
// after it at which the canvas was drawn into compares the canvas's rectangle with how it looked
// when armed (or, `lit`, looks for any pixel not black). Frames with nothing drawn cost nothing
// and the look is a plain loop over words: the measuring must not hold up the program it
// measures, which shares the page's thread.
function arm(page, rectangle, lit) {
    return page.evaluate(({ x, y, width, height }, lit) => {
        const canvas = document.getElementById("canvas");
        if (!("pustulonDrawn" in window)) {
            const drawing = CanvasRenderingContext2D.prototype;
            for (const name of ["putImageData", "fillRect"]) {
                const draw = drawing[name];
                drawing[name] = function (...values) {
                    if (this.canvas === canvas) window.pustulonDrawn = true;
                    return draw.apply(this, values);
                };
            }
        }
        window.pustulonDrawn = true;
        const copy = document.createElement("canvas");
        copy.width = width;
        copy.height = height;
        const context = copy.getContext("2d", { willReadFrequently: true });
        const look = () => {
            context.drawImage(canvas, x, y, width, height, 0, 0, width, height);
            return new Uint32Array(context.getImageData(0, 0, width, height).data.buffer);
        };
        const armedLook = look();
        const RGB = 0x00ffffff; // a word's red, green and blue bytes, not its alpha
        const changed = () => {
            if (!window.pustulonDrawn) return false;
            window.pustulonDrawn = false;
            const pixels = look();
            for (let at = 0; at < pixels.length; at++) {
                if (lit ? (pixels[at] & RGB) !== 0 : pixels[at] !== armedLook[at]) return true;
            }
            return false;
        };
        window.pustulonLatency = new Promise((resolve) => {
            const started = (event) => {
                window.removeEventListener("keydown", started, true);
                window.removeEventListener("pointerdown", started, true);
                const frame = (now) => {
                    if (changed()) resolve(now - event.timeStamp);
                    else requestAnimationFrame(frame);
                };
                requestAnimationFrame(frame);
            };
            window.addEventListener("keydown", started, true);
            window.addEventListener("pointerdown", started, true);
        });
    }, rectangle, lit);
}

async function latencyOf(page, rectangle, act, lit = false) {
    await arm(page, rectangle, lit);
    await act();
    return page.evaluate(() => window.pustulonLatency);
}

// Typing "y" and Backspace in turn, a tenth of a second apart.
async function typingLatency(page, rectangle) {
    const typing = [];
    for (let key = 0; key < TYPING_TRIALS; key++) {
        typing.push(await latencyOf(page, rectangle,
            () => page.keyboard.press(key % 2 ? "Backspace" : "y")));
        await sleep(100);
    }
    return summary(typing);
}

const FLOOR_RECTANGLE = { x: 8, y: 300, width: 8, height: 2 };

// A black 640 x 400 canvas in the same window as the game's, with one small rectangle that
// `script` turns on and off through `turn()`, and nothing else: what the browser itself costs.
const canvasPage = (script) =>
    `data:text/html,<body data-state="floor" style="margin:0;background:black">
<canvas id="canvas" width="640" height="400"></canvas><script>
const context = document.getElementById("canvas").getContext("2d");
let shown = false;
function turn() {
    shown = !shown;
    context.fillStyle = shown ? "silver" : "black";
    context.fillRect(${FLOOR_RECTANGLE.x}, ${FLOOR_RECTANGLE.y}, ${FLOOR_RECTANGLE.width},
        ${FLOOR_RECTANGLE.height});
}
${script}
</script></body>`;

// The rectangle turns `turnsPerSecond` times a second. The text cursor turns every 4 of the
// refresh's 30 passes a second; the story's border moves at each of them. No screen of the game
// can cost the browser less.
async function floorShare(turnsPerSecond) {
    const session = await WebSession.open(
        canvasPage(`setInterval(turn, 1000 / ${turnsPerSecond});`), { state: "floor" });
    await sleep(1000);
    const share = await browserShare(IDLE_SECONDS);
    await session.close();
    return share;
}

// The rectangle turns in the first task after each key: the soonest a page can show a key that
// its own handler only hands on, as the game's page hands keys to the program's thread.
async function typingFloor() {
    const session = await WebSession.open(
        canvasPage(`addEventListener("keydown", () => setTimeout(turn));`), { state: "floor" });
    const typing = await typingLatency(session.page, FLOOR_RECTANGLE);
    await session.close();
    return typing;
}

// The story's text, inside its moving star border (rows 2 to 21, columns 2 to 79).
const STORY_INSIDE = { x: 8, y: 16, width: 624, height: 20 * 16 };

async function openStory(url) {
    const session = await WebSession.open(url);
    await session.startWith("click");
    await session.waitForText((lines) => lines[23].trim() === STORY_LAST_ROW, "the story", 60000);
    return session;
}

function summary(values) {
    const ordered = [...values].sort((a, b) => a - b);
    return { median: ordered[Math.floor(ordered.length / 2)], worst: ordered.at(-1) };
}

async function main() {
    const server = await serve(SITE);
    const figures = {};
    try {
        const story = [];
        for (let trial = 0; trial < STORY_TRIALS; trial++) {
            const session = await openStory(server.url);
            if (trial === 0) {
                await sleep(SOUND_REST_MS);
                figures.storyShare = await browserShare(IDLE_SECONDS);
            }
            story.push(await latencyOf(session.page, STORY_INSIDE,
                () => session.page.keyboard.press("Space")));
            if (trial === STORY_TRIALS - 1) {
                await session.waitForScreen((screen) => screen.brand !== null, "a round");
                const { row } = await session.lose();
                await sleep(SOUND_REST_MS);
                figures.promptShare = await browserShare(IDLE_SECONDS);
                // Typing on the prompt's row, its cursor's rows left out.
                const promptRow = { x: 0, y: (row + 3) * 16, width: 640, height: 12 };
                figures.typing = await typingLatency(session.page, promptRow);
            }
            await session.close();
        }
        figures.story = summary(story);

        const firstFrames = [];
        for (let trial = 0; trial < FIRST_FRAME_TRIALS; trial++) {
            const session = await WebSession.open(server.url);
            await session.page.waitForNetworkIdle({ idleTime: 500 });
            firstFrames.push(await latencyOf(session.page, { x: 0, y: 0, width: 640, height: 400 },
                () => session.page.click("#start"), true));
            await session.close();
        }
        figures.firstFrame = summary(firstFrames);
        figures.cursorFloorShare = await floorShare(30 / 4);
        figures.borderFloorShare = await floorShare(30);
        figures.typingFloor = await typingFloor();
    } finally {
        await finishTests();
        await server.stop();
    }
    console.log(JSON.stringify(figures));
}

await main();
