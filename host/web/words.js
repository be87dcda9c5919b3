// The page's own words: the note beside or under the picture, the questions it asks, the
// help, and the hints it gives while the keys are not the game's.
import { backToGame, layout } from "./picture.js";

// The note: what the page has to say while it applies (`keep`, by name), and the answer
// to what the player just did (`say`), which goes away by itself. The page is laid out
// again at every change, so that the note always has its room.
const note = document.getElementById("note");
const lasting = new Map();
let passing = "";
let passingTimer = 0;
const passingMilliseconds = 12000;

function showNotes() {
    const text = [passing, ...lasting.values()].filter(Boolean).join(" ");
    if (note.textContent === text) return;
    note.textContent = text;
    layout();
}

export function say(text) {
    passing = text;
    clearTimeout(passingTimer);
    if (text) {
        passingTimer = setTimeout(() => {
            passing = "";
            showNotes();
        }, passingMilliseconds);
    }
    showNotes();
}

export function keep(name, text) {
    if (text) lasting.set(name, text);
    else lasting.delete(name);
    showNotes();
}

// Resolves to true when the player answers yes (the button named `yes`).
export function ask(question, yes) {
    const dialog = document.getElementById("ask");
    document.getElementById("ask-text").textContent = question;
    document.getElementById("ask-yes").textContent = yes;
    return new Promise((resolve) => {
        dialog.addEventListener("close", () => resolve(dialog.returnValue === "yes"), { once: true });
        dialog.returnValue = "";
        dialog.showModal();
    });
}

const help = document.getElementById("help");
document.getElementById("show-help").addEventListener("click", () => help.showModal());
help.addEventListener("close", backToGame);

// The keys reach the game only while its window has the focus, and not while one of the
// page's controls has it: the page says so, and marks the picture as not taking keys.
const focusHint = "화면을 누르면 게임이 다시 키를 받습니다. / Click the picture to give the game the keys.";
const controlHint =
    "키는 지금 버튼으로 갑니다: Enter로 누르고, 화면을 누르면 게임으로 돌아갑니다. / " +
    "The keys now go to the button: Enter presses it; click the picture to go back to the game.";
window.addEventListener("blur", () => keep("focus", focusHint));
window.addEventListener("focus", () => keep("focus", ""));
if (!document.hasFocus()) keep("focus", focusHint);
const bar = document.getElementById("bar");
// Only a focus the keyboard moved there: a click presses its button and is done.
bar.addEventListener("focusin", (event) => {
    if (!event.target.matches(":focus-visible")) return;
    document.body.classList.add("keys-to-page");
    keep("control", controlHint);
});
bar.addEventListener("focusout", (event) => {
    if (event.relatedTarget && bar.contains(event.relatedTarget)) return;
    document.body.classList.remove("keys-to-page");
    keep("control", "");
});
document.getElementById("screen").addEventListener("pointerdown", backToGame);
