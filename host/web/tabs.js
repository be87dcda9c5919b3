// One game across the page's tabs. Only one tab at a time holds the game: the browser's
// lock says which (Web Locks, else a mark in localStorage that its holder renews), and the
// tabs speak over a channel (BroadcastChannel, else localStorage's storage events). A tab
// that finds the game held says so and offers to play here; playing here asks the holder
// whether it has unsaved progress (and asks the player, if so), tells it to stop, and
// takes the lock once it is let go. A tab that takes the game starts it anew, so it never
// plays on from a game it held in memory.
import { stopKeys } from "./keyboard.js";
import { run } from "./run.js";
import { unsavedHere } from "./saves.js";
import { ask, keep } from "./words.js";

const lockName = "quadh-game";
const channelName = "quadh-game";
const heldMark = "quadh-held"; // this tab held the game before it was loaded anew
const holderMark = "quadh-holder"; // the fallback lock: { id, at }
const messageMark = "quadh-message"; // the fallback channel
const renewMilliseconds = 1000;
const staleMilliseconds = 3500;
const answerMilliseconds = 1500;
const takeMilliseconds = 10000;

const tabId = Math.random().toString(36).slice(2) + Date.now().toString(36);
let releaseLock = null; // lets the lock go, while this tab holds it

function session(name, value) {
    try {
        if (value === undefined) return sessionStorage.getItem(name);
        if (value === null) sessionStorage.removeItem(name);
        else sessionStorage.setItem(name, value);
    } catch (error) {
        // no session storage: a reload waits for nothing
    }
    return null;
}

// --- the lock --------------------------------------------------------------------------

// The lock if it is free now; held until releaseLock is called.
function lockNow() {
    return new Promise((resolve) => {
        navigator.locks
            .request(lockName, { ifAvailable: true }, (lock) => {
                if (lock === null) {
                    resolve(false);
                    return undefined;
                }
                resolve(true);
                return new Promise((release) => (releaseLock = release));
            })
            .catch(() => resolve(false));
    });
}

// Asked again every moment up to the time given, as the fallback is.
async function lockWithWebLocks(waitMilliseconds) {
    const until = Date.now() + waitMilliseconds;
    for (;;) {
        if (await lockNow()) return true;
        if (Date.now() >= until) return false;
        await new Promise((resolve) => setTimeout(resolve, 100));
    }
}

function readHolder() {
    try {
        return JSON.parse(localStorage.getItem(holderMark) || "null");
    } catch (error) {
        return null;
    }
}

// The fallback: the mark is the holder's while it renews it.
async function lockWithMark(waitMilliseconds) {
    const until = Date.now() + waitMilliseconds;
    for (;;) {
        const holder = readHolder();
        if (holder === null || holder.id === tabId || Date.now() - holder.at > staleMilliseconds) {
            const renew = () => {
                try {
                    localStorage.setItem(holderMark, JSON.stringify({ id: tabId, at: Date.now() }));
                } catch (error) {
                    // no storage at all: every tab plays on its own
                }
            };
            renew();
            const timer = setInterval(renew, renewMilliseconds);
            releaseLock = () => {
                clearInterval(timer);
                const now = readHolder();
                if (now !== null && now.id === tabId) localStorage.removeItem(holderMark);
            };
            return true;
        }
        if (Date.now() >= until) return false;
        await new Promise((resolve) => setTimeout(resolve, 200));
    }
}

// Resolves to true once this tab holds the game, waiting for it up to the time given.
export async function holdGame(waitMilliseconds) {
    const held = navigator.locks ? await lockWithWebLocks(waitMilliseconds) : await lockWithMark(waitMilliseconds);
    run.holder = held;
    if (held) session(heldMark, "1");
    return held;
}

// At the page's start: the game, unless another tab holds it. A tab that held it before
// it was loaded anew waits a moment for its old page to let the lock go.
export function holdGameAtStart() {
    return holdGame(session(heldMark) ? 3000 : 0);
}

function letGo() {
    if (releaseLock) releaseLock();
    releaseLock = null;
    run.holder = false;
    session(heldMark, null);
}
window.addEventListener("pagehide", () => {
    if (releaseLock && !navigator.locks) releaseLock();
});

// --- the channel -----------------------------------------------------------------------

const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(channelName) : null;
const waiting = new Map(); // asked question's id -> its answer's resolve

function post(message) {
    if (channel) {
        channel.postMessage(message);
        return;
    }
    try {
        localStorage.setItem(messageMark, JSON.stringify({ ...message, nonce: Math.random() }));
    } catch (error) {
        // no storage: no other tab can hear
    }
}

function hear(message) {
    if (!message || message.from === tabId) return;
    if (message.type === "ask" && run.holder)
        post({ type: "answer", from: tabId, to: message.from, id: message.id, unsaved: unsavedHere() });
    if (message.type === "answer" && message.to === tabId && waiting.has(message.id)) waiting.get(message.id)(message);
    if (message.type === "stop" && run.holder) {
        stopKeys();
        letGo();
        showElsewhere(
            "이 게임은 이제 다른 탭에서 합니다. '여기서 하기'로 다시 가져올 수 있습니다. / " +
                "The game is now played in another tab; play here takes it back.",
        );
    }
}
if (channel) channel.addEventListener("message", (event) => hear(event.data));
else
    window.addEventListener("storage", (event) => {
        if (event.key !== messageMark || !event.newValue) return;
        try {
            hear(JSON.parse(event.newValue));
        } catch (error) {
            // not a message of this page
        }
    });

// The holder's word on its unsaved progress; null where no holder answers in time.
function askHolder() {
    return new Promise((resolve) => {
        const id = Math.random().toString(36).slice(2);
        const timer = setTimeout(() => finish(null), answerMilliseconds);
        function finish(answer) {
            clearTimeout(timer);
            waiting.delete(id);
            resolve(answer);
        }
        waiting.set(id, finish);
        post({ type: "ask", from: tabId, id });
    });
}

// --- taking the game -------------------------------------------------------------------

// The game is another tab's: the picture and the save's controls go, and the page says so.
export function showElsewhere(text) {
    document.body.classList.add("elsewhere");
    document.getElementById("play-here").hidden = false;
    keep("tabs", text);
}

// Resolves to true once this tab holds the game, the holder stopped; false where the
// player would rather keep the other tab's unsaved progress, or it is not let go.
export async function takeGame() {
    const answer = await askHolder();
    if (answer !== null && answer.unsaved) {
        const yes = await ask(
            "다른 탭의 게임에 저장하지 않은 진행이 있습니다. 그 진행을 버리고 여기서 할까요? / " +
                "The game in the other tab has unsaved progress. Drop it and play here?",
            "여기서 하기 / play here",
        );
        if (!yes) return false;
    }
    post({ type: "stop", from: tabId });
    const held = await holdGame(takeMilliseconds);
    if (held) {
        document.body.classList.remove("elsewhere");
        document.getElementById("play-here").hidden = true;
        keep("tabs", "");
    } else keep("tabs", "다른 탭이 게임을 놓지 않습니다. / The other tab does not let the game go.");
    return held;
}
