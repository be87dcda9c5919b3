// The page around the game: it shows the picture on the canvas as large as the window
// allows, queues the keys (the PC's, or those on the screen for a finger), sounds the tone,
// keeps time, moves the save file to and from the player's disk, and says what it does in
// Korean and English. The game's host (web_platform.cpp, web_files.cpp) calls in through
// `quadhPage`; nothing here knows the game's rules, and the trace lines it keeps are the
// game's own (host/common/trace.cpp).
"use strict";

// The module is fetched and compiled from the start, while the page is set up and the
// emscripten runtime (quadh.js) is read; the runtime takes it through instantiateWasm below.
var quadhModule = (function () {
    const compiled = fetch("quadh.wasm", { credentials: "same-origin" }).then((response) => {
        if (!response.ok) throw new Error("quadh.wasm: HTTP " + response.status);
        // A server that does not say application/wasm defeats the streaming compile.
        const copy = response.clone();
        return WebAssembly.compileStreaming
            ? WebAssembly.compileStreaming(response).catch(() => copy.arrayBuffer().then((b) => WebAssembly.compile(b)))
            : copy.arrayBuffer().then((b) => WebAssembly.compile(b));
    });
    compiled.catch(() => {}); // the runtime reports it, if it comes to run
    return compiled;
})();

var quadhPage = (function () {
    const width = 640;
    const height = 480;
    const canvas = document.getElementById("screen");
    // The picture is put together at its own size on `source`, then drawn at a whole scale
    // (see layout) onto the canvas, which the browser shows at the size the window allows.
    // The canvas draws offscreen where the browser can: its pictures then go to the screen
    // without a paint of the page, which halves what a blinking cursor costs.
    function offscreen(element) {
        try {
            if (element.transferControlToOffscreen) return element.transferControlToOffscreen();
        } catch (error) {
            // an ordinary canvas below
        }
        return element;
    }
    const shown = offscreen(canvas);
    const shownContext = shown.getContext("2d", { alpha: false });
    // A blinking cursor changes one cell. Drawn on the canvas, each blink has the browser
    // take up the whole picture anew, which costs more than all the rest of a waiting page;
    // so a change of at most a syllable's cell goes instead on `spot`, a small canvas laid
    // exactly over that cell, and the canvas takes the cell back before any other change
    // and at every new layout (see present).
    const spotElement = document.getElementById("spot");
    const spot = offscreen(spotElement);
    const spotContext = spot.getContext("2d", { alpha: false });
    const spotLargest = 16; // picture pixels each way
    let spotCell = null; // [left, top, across, down] of the picture that the spot shows
    // Where the canvas is (CSS pixels) and how many device pixels a picture pixel takes;
    // null just under a whole scale, where the browser itself enlarges the canvas by
    // nearest pixels and no spot could match the pixels it gives a cell.
    let spotPlace = null;
    const source = makeCanvas(width, height);
    const context = source.getContext("2d", { alpha: false });
    // Between whole scales: the picture at the whole scale above, which the canvas shows
    // reduced smoothly to its own device pixels (null: the canvas holds the picture as
    // it is, and the browser enlarges it by nearest pixels).
    let enlarged = null;
    let enlargedContext = null;
    const note = document.getElementById("note");

    // What a test or a benchmark may watch: the run's trace lines as the game composed them
    // (the latest of them), whether the program is waiting, and when the first picture came.
    const run = {
        lines: [],
        lineCount: 0,
        idle: false,
        keysWaiting: 0,
        frames: 0,
        firstPicture: null,
        exitStatus: null,
        fault: null,
        saves: 0,
        unsaved: false, // progress that no save holds
    };
    const linesKept = 10000;

    function traceLine(line) {
        run.lineCount += 1;
        run.lines.push(line);
        if (run.lines.length > linesKept) run.lines.splice(0, run.lines.length - linesKept);
    }

    // The note under the picture: what the page has to say while it applies (`keep`, by
    // name), and the answer to what the player just did (`say`), which goes away by itself.
    const lasting = new Map();
    let passing = "";
    let passingTimer = 0;
    const passingMilliseconds = 12000;

    function showNotes() {
        note.textContent = passing || [...lasting.values()].join(" ");
    }

    function say(text) {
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

    function keep(name, text) {
        if (text) lasting.set(name, text);
        else lasting.delete(name);
        showNotes();
    }

    // After a control has done its work the keys are the game's again (Enter would
    // otherwise press the control once more).
    function backToGame() {
        canvas.focus({ preventScroll: true });
    }

    // --- the picture -------------------------------------------------------------------

    const bar = document.getElementById("bar");
    const barWidth = 96; // the controls in a column beside the picture
    const besideWidth = barWidth + 8; // with a margin to either side of them

    // The largest picture in the box (CSS pixels): a whole scale of device pixels where one
    // comes within a tenth of the largest size, else that largest size; `scale` is in
    // device pixels per picture pixel.
    function fit(boxWidth, boxHeight, ratio) {
        const largest = Math.min((boxWidth * ratio) / width, (boxHeight * ratio) / height);
        const whole = Math.floor(largest);
        const scale = whole >= 1 && whole >= 0.9 * largest ? whole : largest;
        return { scale, across: Math.floor(width * scale), down: Math.floor(height * scale) };
    }

    // Places the keys on the screen, the picture, the controls and the note. The keys
    // go under the picture in a tall window and to its sides in a wide one; the picture
    // takes the rest. The controls go beside it where that leaves room at the sides, else
    // under it where that leaves room below; else, with the keys shown, under it at the
    // picture's cost, and without them over its lower edge, faint until pointed at.
    function layout() {
        const ratio = window.devicePixelRatio || 1;
        // The viewport's own size: a phone's inner width grows with anything wider.
        const W = document.documentElement.clientWidth,
            H = document.documentElement.clientHeight;
        const area = { x: 0, w: W, h: H };
        if (!keyboard.hidden) {
            const [left, right] = keyboard.children;
            const gap = 3;
            if (W > H * 1.2) {
                const side = Math.min(Math.floor(W * 0.22), 5 * 52);
                const keyHeight = Math.min(48, Math.floor((H - 4 * gap) / 5));
                for (const [i, half] of [left, right].entries()) {
                    half.style.width = side - 2 * gap + "px";
                    half.style.left = (i === 0 ? gap : W - side + gap) + "px";
                    half.style.gridAutoRows = keyHeight + "px";
                    half.style.top = H - 5 * keyHeight - 5 * gap + "px";
                }
                area.x = side;
                area.w = W - 2 * side;
            } else {
                const keyHeight = Math.min(56, Math.floor((H * 0.42) / 5));
                const height = 5 * keyHeight + 5 * gap;
                for (const [i, half] of [left, right].entries()) {
                    half.style.width = W / 2 - 1.5 * gap + "px";
                    half.style.left = (i === 0 ? gap : W / 2 + gap / 2) + "px";
                    half.style.gridAutoRows = keyHeight + "px";
                    half.style.top = H - height + "px";
                }
                area.h = H - height - gap;
            }
        }
        let picture = fit(area.w, area.h, ratio);
        let left = area.x + Math.floor((area.w * ratio - picture.across) / 2) / ratio;
        let place = left - area.x >= besideWidth ? "beside" : "under";
        bar.className = place;
        bar.style.width = (place === "beside" ? barWidth : area.w - 8) + "px";
        const barHeight = bar.offsetHeight;
        let top = Math.floor(((area.h - picture.down / ratio) / 2) * ratio) / ratio;
        if (place === "under") {
            // The picture moves up to make room below it, as far as the window allows.
            let spare = area.h - picture.down / ratio;
            if (spare < barHeight + 8 && !keyboard.hidden) {
                picture = fit(area.w, area.h - barHeight - 8, ratio);
                left = area.x + Math.floor((area.w * ratio - picture.across) / 2) / ratio;
                spare = area.h - picture.down / ratio;
            }
            if (spare < barHeight + 8) place = "over";
            else if (area.h < H) top = 0; // keys under it: the picture at the top, the gap above the keys
            else top = Math.floor(((spare - barHeight - 8) / 2) * ratio) / ratio;
        }
        bar.className = place;
        const across = picture.across / ratio,
            down = picture.down / ratio;
        canvas.style.left = left + "px";
        canvas.style.top = top + "px";
        canvas.style.width = across + "px";
        canvas.style.height = down + "px";
        if (place === "beside") {
            bar.style.left = left + across + (left - area.x - barWidth) / 2 + "px";
            bar.style.top = top + "px";
        } else {
            bar.style.left = area.x + 4 + "px";
            bar.style.top = (place === "under" ? top + down + 4 : area.h - barHeight - 4) + "px";
        }
        // The note under the picture where there is room, else over its lower edge.
        note.style.left = area.x + "px";
        note.style.width = area.w + "px";
        const below = place === "under" ? top + down + barHeight + 8 : top + down + 4;
        note.style.top = Math.min(below, area.h - note.offsetHeight - (place === "over" ? barHeight + 8 : 4)) + "px";
        // At or just under a whole scale the browser enlarges the picture by nearest
        // pixels, which reads best (just under, a pixel in twenty loses a device pixel).
        // Further below one, every pixel reduced alike reads best: the picture enlarged to
        // the whole scale above and reduced smoothly to the canvas's device pixels.
        const above = Math.max(1, Math.ceil(picture.scale - 1e-6));
        const sharp = picture.scale >= 0.95 * above;
        canvas.classList.toggle("sharp", sharp);
        const canvasWidth = sharp ? width : picture.across,
            canvasHeight = sharp ? height : picture.down;
        const enlargedWidth = sharp ? 0 : width * above;
        if (shown.width !== canvasWidth || shown.height !== canvasHeight || (enlarged ? enlarged.width : 0) !== enlargedWidth) {
            shown.width = canvasWidth;
            shown.height = canvasHeight;
            enlarged = null;
            if (!sharp) {
                enlarged = makeCanvas(width * above, height * above);
                enlargedContext = enlarged.getContext("2d", { alpha: false });
                enlargedContext.imageSmoothingEnabled = false;
            }
            // Before the first picture the resized canvas is black, as the picture would be.
            if (run.frames > 0) draw(0, 0, width, height);
        }
        handBackSpot();
        spotPlace = !sharp || picture.scale === above ? { left, top, ratio, f: picture.across / width } : null;
    }

    // --- full screen -------------------------------------------------------------------

    function toggleFullScreen() {
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        } else if (document.documentElement.requestFullscreen) {
            document.documentElement.requestFullscreen().catch(() => say("전체 화면이 되지 않습니다. / Full screen is not available."));
        }
    }
    const fullScreenControl = document.getElementById("full-screen");
    // A browser without full screen for a page (an iPhone's) is offered none.
    fullScreenControl.hidden = !document.fullscreenEnabled;
    fullScreenControl.addEventListener("click", () => {
        toggleFullScreen();
        backToGame();
    });

    function makeCanvas(across, down) {
        if (typeof OffscreenCanvas === "function") return new OffscreenCanvas(across, down);
        const made = document.createElement("canvas");
        made.width = across;
        made.height = down;
        return made;
    }

    // Puts the rectangle of `source` on the canvas. Reduced, it is drawn from a little
    // more of the enlarged picture than it covers and cut to the device pixels it
    // touches, so that its edges blend with their neighbours as the rest of the picture.
    function draw(left, top, across, down) {
        if (enlarged === null) {
            shownContext.drawImage(source, left, top, across, down, left, top, across, down);
            return;
        }
        const cut = reduce(left, top, across, down);
        shownContext.save();
        shownContext.beginPath();
        shownContext.rect(cut.left, cut.top, cut.across, cut.down);
        shownContext.clip();
        shownContext.imageSmoothingEnabled = true;
        shownContext.drawImage(enlarged, ...cut.from, ...cut.to);
        shownContext.restore();
    }

    // Brings the rectangle up to date on the enlarged picture, and says which device
    // pixels of the canvas it touches (cut) and what to draw there: the enlarged picture
    // `from` a margin around the rectangle `to` the canvas's pixels.
    function reduce(left, top, across, down) {
        const k = enlarged.width / width;
        enlargedContext.drawImage(source, left, top, across, down, left * k, top * k, across * k, down * k);
        const f = shown.width / width;
        const margin = 2;
        const x0 = Math.max(0, left - margin),
            y0 = Math.max(0, top - margin);
        const x1 = Math.min(width, left + across + margin),
            y1 = Math.min(height, top + down + margin);
        const cutLeft = Math.floor(left * f),
            cutTop = Math.floor(top * f);
        return {
            left: cutLeft,
            top: cutTop,
            across: Math.ceil((left + across) * f) - cutLeft,
            down: Math.ceil((top + down) * f) - cutTop,
            from: [x0 * k, y0 * k, (x1 - x0) * k, (y1 - y0) * k],
            to: [x0 * f, y0 * f, (x1 - x0) * f, (y1 - y0) * f],
        };
    }

    // Shows the rectangle on the spot, at the device pixels the canvas would give it.
    function drawSpot(left, top, across, down) {
        const place = spotPlace;
        let cut;
        if (enlarged === null) {
            const f = place.f;
            cut = { left: left * f, top: top * f, across: across * f, down: down * f };
        } else {
            cut = reduce(left, top, across, down);
        }
        if (spot.width !== cut.across || spot.height !== cut.down) {
            spot.width = cut.across;
            spot.height = cut.down;
        }
        if (enlarged === null) {
            spotContext.imageSmoothingEnabled = false;
            spotContext.drawImage(source, left, top, across, down, 0, 0, cut.across, cut.down);
        } else {
            const [x, y, w, h] = cut.to;
            spotContext.imageSmoothingEnabled = true;
            spotContext.drawImage(enlarged, ...cut.from, x - cut.left, y - cut.top, w, h);
        }
        if (spotCell !== null) return; // already in its place: the page is not laid out again
        const style = spotElement.style;
        style.left = place.left + cut.left / place.ratio + "px";
        style.top = place.top + cut.top / place.ratio + "px";
        style.width = cut.across / place.ratio + "px";
        style.height = cut.down / place.ratio + "px";
        spotElement.hidden = false;
        spotCell = [left, top, across, down];
    }

    // The canvas takes the spot's cell back, as the picture has it now.
    function handBackSpot() {
        if (spotCell === null) return;
        draw(...spotCell);
        spotElement.hidden = true;
        spotCell = null;
    }

    // Draws the rectangle left ... right, top ... bottom (inclusive) of the picture, which
    // the host found to have changed since the last picture; `bytes` are the whole
    // picture's RGBA bytes, as the host keeps them.
    function present(bytes, left, top, right, bottom) {
        const across = right - left + 1,
            down = bottom - top + 1;
        context.putImageData(new ImageData(bytes, width, height), 0, 0, left, top, across, down);
        if (run.frames > 0 && spotPlace !== null && across <= spotLargest && down <= spotLargest) {
            if (spotCell !== null && spotCell.join() !== [left, top, across, down].join()) handBackSpot();
            drawSpot(left, top, across, down);
        } else {
            handBackSpot();
            draw(left, top, across, down);
        }
        run.frames += 1;
        if (run.firstPicture === null) {
            run.firstPicture = performance.now();
            setTimeout(keepForOffline, 0);
        }
    }

    // The picture on the canvas, as RGBA bytes.
    function readPicture() {
        return context.getImageData(0, 0, width, height).data;
    }

    // --- the clock ---------------------------------------------------------------------

    // Time of day at the start, then the page's monotonic clock: it never goes back, and
    // past midnight it counts on.
    const startedAt = performance.now();
    const startOfDay = (function () {
        const now = new Date();
        return (
            (now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds()) * 100 +
            Math.floor(now.getMilliseconds() / 10)
        );
    })();

    function clockHundredths() {
        return startOfDay + Math.floor((performance.now() - startedAt) / 10);
    }

    // --- the keyboard ------------------------------------------------------------------

    // Keys are known by their physical place (KeyboardEvent.code): the host's key table
    // names each row by it, so any desktop layout types as a US PC keyboard, and no input
    // method of the browser comes between.
    const rows = new Map(); // code name -> row of the host's key table
    const queue = []; // [row, modifier bits] of keys not yet taken
    const queueLimit = 256;
    let shiftLeft = false,
        shiftRight = false;
    // The lock keys, with what the browser last said of each (null: nothing yet).
    const locks = {
        CapsLock: { on: false, reported: null, bit: 64 },
        NumLock: { on: false, reported: null, bit: 32 },
    };
    let wake = null; // ends the program's idle wait early

    function addKey(code, row) {
        rows.set(code, row);
    }

    // A lock follows its own key presses (a scripted browser never reports its state) and
    // the browser's word whenever that changes (a toggle made while the page had no focus).
    function followModifiers(event) {
        for (const name in locks) {
            if (event.code === name || typeof event.getModifierState !== "function") continue;
            const reported = event.getModifierState(name);
            if (reported !== locks[name].reported) {
                locks[name].reported = reported;
                locks[name].on = reported;
            }
        }
        if (!event.shiftKey) shiftLeft = shiftRight = false;
    }

    // The modifier bits of the key table: the PC shift-state byte's layout.
    function lockBits() {
        let bits = 0;
        for (const name in locks) if (locks[name].on) bits |= locks[name].bit;
        return bits;
    }

    function modifiers(event) {
        return (
            (shiftRight ? 1 : 0) | (shiftLeft ? 2 : 0) | (event.ctrlKey ? 4 : 0) | (event.altKey ? 8 : 0) | lockBits()
        );
    }

    function queueKey(row, bits) {
        if (queue.length >= queueLimit) return; // a full buffer drops keys, as a PC's does
        queue.push([row, bits]);
        run.keysWaiting = queue.length;
        if (wake) wake();
    }

    // A key meant for the page's own controls: everything while a question is open, and
    // the keys that work a focused button or link.
    function forThePage(event) {
        if (document.querySelector("dialog[open]")) return true;
        const target = event.target;
        const control = target && target.closest && target.closest("button, a, input");
        if (control !== null && control !== undefined && ["Enter", "Space", "NumpadEnter"].includes(event.code))
            return true;
        // Tab moves among the page's controls: the game's editor takes no Tab, and any
        // other key does for its "press a key" screens.
        return event.code === "Tab";
    }

    function keyDown(event) {
        startSound();
        followModifiers(event);
        if (forThePage(event)) return;
        // As in the desktop window, F11 and Alt+Enter switch full screen.
        if (event.code === "F11" || (event.altKey && (event.code === "Enter" || event.code === "NumpadEnter"))) {
            event.preventDefault();
            if (!event.repeat) toggleFullScreen();
            return;
        }
        const code = event.code;
        if (code === "ShiftLeft") shiftLeft = true;
        if (code === "ShiftRight") shiftRight = true;
        if (code in locks) {
            const lock = locks[code];
            // Until the browser has said anything, take its word to be the state before this press.
            if (lock.reported === null) lock.reported = lock.on;
            if (!event.repeat) lock.on = !lock.on;
            event.preventDefault();
            return;
        }
        // F12 and the system's own combinations stay with the browser.
        if (code === "F12" || event.metaKey) return;
        // The 한/영 key is Lang1; a desktop that makes another key (right Alt) its
        // Hangul key says so in the key's value.
        const row = rows.get(event.key === "HangulMode" ? "Lang1" : code);
        if (row === undefined) return; // Shift, Ctrl and Alt alone deliver nothing
        event.preventDefault();
        queueKey(row, modifiers(event));
    }

    function keyUp(event) {
        followModifiers(event);
        if (event.code === "ShiftLeft") shiftLeft = false;
        if (event.code === "ShiftRight") shiftRight = false;
        if (rows.has(event.code) && event.code !== "F12" && !event.metaKey) event.preventDefault();
    }

    window.addEventListener("keydown", keyDown);
    window.addEventListener("keyup", keyUp);
    window.addEventListener("blur", () => {
        shiftLeft = shiftRight = false;
    });

    // Hands over the oldest key as [row, shift-state byte], or null.
    function takeKey() {
        const key = queue.shift();
        run.keysWaiting = queue.length;
        return key === undefined ? null : key;
    }

    // Resolves when a key is queued or the clock reaches the time (hundredths), whichever
    // comes first; no timer runs in between, so a waiting page costs next to nothing.
    function idle(hundredths) {
        if (queue.length > 0) return Promise.resolve();
        const milliseconds = Math.max(
            1,
            (hundredths - startOfDay) * 10 - (performance.now() - startedAt) + 1,
        );
        run.idle = true;
        return new Promise((resolve) => {
            const timer = setTimeout(finish, milliseconds);
            function finish() {
                clearTimeout(timer);
                wake = null;
                run.idle = false;
                resolve();
            }
            wake = finish;
        });
    }

    // Holds the program for a while; keys typed meanwhile wait in the queue.
    function sleep(milliseconds) {
        return new Promise((resolve) => setTimeout(resolve, milliseconds));
    }

    // --- the keys on the screen --------------------------------------------------------

    // The two-set layout in two halves of five columns: side by side under the picture in
    // a tall window, to the left and right of it in a wide one. A key is [code, plain,
    // shifted, Korean, Korean shifted, columns]; a tap queues exactly what the physical key
    // with the same code gives, through the same path, and the game's own editor composes.
    const halves = [
        [
            ["Digit1", "1", "!"], ["Digit2", "2", "@"], ["Digit3", "3", "#"], ["Digit4", "4", "$"], ["Digit5", "5", "%"],
            ["KeyQ", "q", "Q", "ㅂ", "ㅃ"], ["KeyW", "w", "W", "ㅈ", "ㅉ"], ["KeyE", "e", "E", "ㄷ", "ㄸ"],
            ["KeyR", "r", "R", "ㄱ", "ㄲ"], ["KeyT", "t", "T", "ㅅ", "ㅆ"],
            ["KeyA", "a", "A", "ㅁ"], ["KeyS", "s", "S", "ㄴ"], ["KeyD", "d", "D", "ㅇ"], ["KeyF", "f", "F", "ㄹ"],
            ["KeyG", "g", "G", "ㅎ"],
            ["Shift", "Shift", "Shift"], ["KeyZ", "z", "Z", "ㅋ"], ["KeyX", "x", "X", "ㅌ"], ["KeyC", "c", "C", "ㅊ"],
            ["KeyV", "v", "V", "ㅍ"],
            ["Lang1", "한/영", "한/영", null, null, 2], ["Space", "Space", "Space", null, null, 3],
        ],
        [
            ["Digit6", "6", "^"], ["Digit7", "7", "&"], ["Digit8", "8", "*"], ["Digit9", "9", "("], ["Digit0", "0", ")"],
            ["KeyY", "y", "Y", "ㅛ"], ["KeyU", "u", "U", "ㅕ"], ["KeyI", "i", "I", "ㅑ"], ["KeyO", "o", "O", "ㅐ", "ㅒ"],
            ["KeyP", "p", "P", "ㅔ", "ㅖ"],
            ["KeyH", "h", "H", "ㅗ"], ["KeyJ", "j", "J", "ㅓ"], ["KeyK", "k", "K", "ㅏ"], ["KeyL", "l", "L", "ㅣ"],
            ["Period", ".", ">"],
            ["KeyB", "b", "B", "ㅠ"], ["KeyN", "n", "N", "ㅜ"], ["KeyM", "m", "M", "ㅡ"],
            ["Backspace", "Backspace", "Backspace", null, null, 2],
            ["Minus", "-", "_"], ["NumpadAdd", "+", "+"], ["Enter", "Enter", "Enter", null, null, 3],
        ],
    ];
    const keyboard = document.getElementById("keys");
    const keyButtons = [];
    let korean = false; // the game's input mode, as the host last said
    let tapShift = false; // the on-screen Shift, held for the next key

    function labelKeys() {
        for (const { button, key } of keyButtons) {
            const [code, plain, shifted, jamo, jamoShifted] = key;
            let text = tapShift ? shifted : plain;
            if (korean && jamo) text = tapShift ? jamoShifted || jamo : jamo;
            button.textContent = text;
            button.classList.toggle("jamo", korean && Boolean(jamo));
            if (code === "Shift") button.setAttribute("aria-pressed", String(tapShift));
        }
    }

    function tapKey(code) {
        startSound();
        if (code === "Shift") {
            tapShift = !tapShift;
            labelKeys();
            return;
        }
        const row = rows.get(code);
        if (row === undefined) return;
        // Left Shift, as the left hand's Shift key: with Space it switches the input.
        queueKey(row, (tapShift ? 2 : 0) | lockBits());
        if (tapShift) {
            tapShift = false;
            labelKeys();
        }
    }

    for (const [side, keys] of halves.entries()) {
        const half = document.createElement("div");
        half.className = "half";
        for (const key of keys) {
            const button = document.createElement("button");
            button.type = "button";
            button.dataset.code = key[0];
            button.tabIndex = -1; // for fingers; a keyboard has its own keys
            if (key[5]) button.style.gridColumn = "span " + key[5];
            // A key types as the finger lands: a second finger landing before the first
            // lifts would cancel the first one's click, and a fast typist's letter with it.
            // A tap leaves the focus where it was: the keys never take it from the game.
            button.addEventListener("pointerdown", (event) => {
                if (event.button !== 0) return;
                event.preventDefault();
                tapKey(key[0]);
            });
            button.addEventListener("mousedown", (event) => event.preventDefault());
            // A click that no pointer made: Enter or Space on the focused key, or a screen
            // reader pressing it.
            button.addEventListener("click", (event) => {
                if (event.detail === 0) tapKey(key[0]);
            });
            half.appendChild(button);
            keyButtons.push({ button, key });
        }
        keyboard.appendChild(half);
    }
    labelKeys();

    function inputMode(mode) {
        korean = mode === 1;
        labelKeys();
    }

    // Shown where the pointer is a finger, or when the player asks for it.
    const keysControl = document.getElementById("show-keys");
    function showKeys(shown) {
        keyboard.hidden = !shown;
        keysControl.setAttribute("aria-pressed", String(shown));
    }
    keysControl.addEventListener("click", () => {
        showKeys(keyboard.hidden);
        layout();
        backToGame();
    });

    // --- the tone ----------------------------------------------------------------------

    // Browsers let a page make sound only after the player has done something: the audio
    // is made ready on the first key press. Between tones it is suspended, since a running
    // audio context keeps the browser busy rendering silence.
    let audio = null;
    let sounding = 0; // tones started and not yet ended

    function startSound() {
        if (audio !== null) return;
        const Context = window.AudioContext || window.webkitAudioContext;
        audio = false;
        if (!Context) return;
        try {
            audio = new Context();
            audio.suspend();
        } catch (error) {
            audio = false;
        }
    }

    function tone(hz, milliseconds) {
        if (!audio || hz <= 0 || milliseconds <= 0) return;
        sounding += 1;
        const done = () => {
            sounding -= 1;
            if (sounding === 0) audio.suspend();
        };
        const play = () => {
            const oscillator = audio.createOscillator();
            const gain = audio.createGain();
            oscillator.type = "square";
            oscillator.frequency.value = hz;
            gain.gain.value = 0.08;
            oscillator.connect(gain);
            gain.connect(audio.destination);
            oscillator.onended = done;
            const start = audio.currentTime;
            oscillator.start(start);
            oscillator.stop(start + milliseconds / 1000);
        };
        audio.resume().then(play, done);
    }

    // --- the save file -----------------------------------------------------------------

    let files = null; // the module's file system, once the storage is open
    let saveFolder = "";
    const saveName = "quadh.sav";

    let storageOpen = false;
    // Without storage a save lives only in the page's memory until it is downloaded.
    let savedOnlyHere = false;

    // Mounts the page's persistent storage at the folder and loads what it holds. Without
    // storage (a private window, a file: address) the game still plays, and the page says
    // that its saves last only as long as the page.
    async function openStorage(fs, idbfs, folder) {
        files = fs;
        saveFolder = folder;
        fs.mkdir(folder);
        let fault = "";
        try {
            // Without indexedDB at all the runtime's storage would stop the program.
            if (typeof indexedDB === "undefined" || !indexedDB) fault = "no indexedDB";
            else {
                fs.mount(idbfs, {}, folder);
                fault = await synchronise(true);
            }
        } catch (error) {
            fault = describe(error);
        }
        storageOpen = fault === "";
        showBringBack();
        if (!storageOpen)
            keep(
                "storage",
                "이 페이지는 게임을 저장해 둘 수 없습니다 (" + fault + "): '저장 내려받기'를 쓰세요. / " +
                    "This page cannot keep a saved game (" + fault + "): use download save.",
            );
        else if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    }

    // Resolves to "" once the storage agrees with the folder, else to the fault.
    function synchronise(populate) {
        return new Promise((resolve) => {
            let settled = false;
            const timer = setTimeout(() => settle("the browser's storage does not answer"), 15000);
            function settle(fault) {
                if (settled) return;
                settled = true;
                clearTimeout(timer);
                resolve(fault);
            }
            try {
                files.syncfs(populate, (error) => settle(error ? describe(error) : ""));
            } catch (error) {
                settle(describe(error));
            }
        });
    }

    function describe(error) {
        if (!error) return "storage fault";
        if (error.message) return String(error.message);
        if (error.name) return String(error.name);
        return String(error);
    }

    async function finishSave() {
        const fault = storageOpen ? await synchronise(false) : "";
        if (fault === "") run.saves += 1;
        if (!storageOpen) savedOnlyHere = true;
        return fault;
    }

    function downloadSave() {
        backToGame();
        const bytes = readStored(saveName);
        if (bytes === null) {
            say("아직 저장된 게임이 없습니다. / No saved game yet.");
            return;
        }
        const link = document.createElement("a");
        link.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
        link.download = saveName;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
        savedOnlyHere = false;
        say("");
    }

    // A chosen file must read as a saved game with the game's own reader (web_check_save)
    // before it goes anywhere; one that does not is refused with the fault, and the saved
    // game stays as it is. Replacing a saved game asks first and keeps the replaced one
    // beside it, so that "bring back" swaps them again.
    const previousName = saveName + ".previous";
    const largestSave = 65536; // far above any save; larger files are not read at all

    function savePath(name) {
        return saveFolder + "/" + name;
    }

    function readStored(name) {
        try {
            return files ? files.readFile(savePath(name)) : null;
        } catch (error) {
            return null;
        }
    }

    function checkSave(bytes) {
        // Called straight, not through ccall: the program is waiting in Asyncify, and
        // ccall would wait for it to finish.
        const at = Module._malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, at);
        const fault = UTF8ToString(Module._web_check_save(at, bytes.length));
        Module._free(at);
        return fault;
    }

    // Writes the files (name -> bytes, null: removed) into the folder.
    function writeStored(changes) {
        for (const name in changes) {
            const path = savePath(name);
            if (changes[name] === null) {
                if (readStored(name) !== null) files.unlink(path);
            } else {
                files.writeFile(path + ".new", changes[name]);
                files.rename(path + ".new", path);
            }
        }
    }

    // Writes the files and hands them to the storage; resolves to "" or the fault. On a
    // fault the folder gets its files back as they were, so that the game never loads a
    // save that the storage does not hold; the storage is asked once more to follow, in
    // case it took part of the change.
    async function store(changes) {
        const before = {};
        for (const name in changes) before[name] = readStored(name);
        let fault = "";
        try {
            writeStored(changes);
            if (storageOpen) fault = await synchronise(false);
        } catch (error) {
            fault = describe(error);
        }
        if (fault !== "") {
            try {
                writeStored(before);
                if (storageOpen) synchronise(false);
            } catch (error) {
                // the fault is already reported
            }
        }
        return fault;
    }

    // Resolves to true when the player answers yes.
    function ask(question) {
        const dialog = document.getElementById("ask");
        document.getElementById("ask-text").textContent = question;
        return new Promise((resolve) => {
            dialog.addEventListener("close", () => resolve(dialog.returnValue === "yes"), { once: true });
            dialog.showModal();
        });
    }

    function showBringBack() {
        document.getElementById("bring-back").hidden = readStored(previousName) === null;
    }

    async function loadSave(file) {
        if (!files) return;
        let bytes = null;
        let fault = "too large to be a saved game";
        if (file.size <= largestSave) {
            bytes = new Uint8Array(await file.arrayBuffer());
            fault = checkSave(bytes);
        }
        if (fault !== "") {
            say(
                "불러오지 않았습니다: 저장된 게임이 아닙니다 (" + fault + "). 지금의 저장은 그대로입니다. / " +
                    "Not loaded: " + file.name + " is not a saved game (" + fault + "). " +
                    "The current save is unchanged.",
            );
            return;
        }
        const current = readStored(saveName);
        if (current !== null) {
            if (current.length === bytes.length && current.every((b, i) => b === bytes[i])) {
                say("이미 저장된 게임과 같습니다. / This is the saved game already.");
                return;
            }
            const yes = await ask(
                "지금 저장된 게임을 " + file.name + "(으)로 바꿀까요? 바뀐 저장은 '되돌리기'로 다시 불러올 수 있습니다. / " +
                    "Replace the saved game with " + file.name + "? The replaced one can be brought back.",
            );
            if (!yes) {
                say("바꾸지 않았습니다. / Nothing replaced.");
                return;
            }
        }
        const stored = await store(current === null ? { [saveName]: bytes } : { [previousName]: current, [saveName]: bytes });
        showBringBack();
        say(
            stored === ""
                ? "저장을 불러왔습니다: 첫 메뉴에서 2를 고르세요. / Saved game loaded: choose 2 at the front menu."
                : "저장하지 못했습니다 / The saved game could not be stored: " + stored,
        );
    }

    // The replaced save and the current one change places.
    async function bringBack() {
        const previous = readStored(previousName);
        if (previous === null) return;
        const current = readStored(saveName);
        const stored = await store({ [saveName]: previous, [previousName]: current });
        showBringBack();
        say(
            stored === ""
                ? "바뀌기 전의 저장을 되돌렸습니다: 첫 메뉴에서 2를 고르세요. / The replaced save is back: choose 2 at the front menu."
                : "저장하지 못했습니다 / The saved game could not be stored: " + stored,
        );
    }

    document.getElementById("download").addEventListener("click", downloadSave);
    const chooser = document.getElementById("file");
    // A cancelled choice sends no event at all, so the keys go back to the game before
    // the chooser opens.
    document.getElementById("load").addEventListener("click", () => {
        backToGame();
        chooser.click();
    });
    chooser.addEventListener("change", () => {
        if (chooser.files.length > 0) loadSave(chooser.files[0]).then(backToGame);
        chooser.value = "";
    });
    // Bringing back asks nothing, so the keys go back to the game at once, not only once
    // the storage has answered (an Enter meanwhile would press the button again).
    document.getElementById("bring-back").addEventListener("click", () => {
        backToGame();
        bringBack();
    });

    // --- help, the focus, a file: address ------------------------------------------------

    const help = document.getElementById("help");
    document.getElementById("show-help").addEventListener("click", () => help.showModal());
    help.addEventListener("close", backToGame);

    // The keys reach the game only while its window has the focus.
    const focusHint =
        "화면을 누르면 게임이 다시 키를 받습니다. / Click the picture to give the game the keys.";
    window.addEventListener("blur", () => keep("focus", focusHint));
    window.addEventListener("focus", () => keep("focus", ""));
    canvas.addEventListener("pointerdown", backToGame);
    if (!document.hasFocus()) keep("focus", focusHint);

    // A page opened from the disk may not fetch its own module: the browser stops it.
    if (location.protocol === "file:") {
        keep(
            "file",
            "파일로 연 페이지는 게임을 불러오지 못합니다: ./web 을 실행하고 그 주소를 여세요 " +
                "(또는 이 폴더를 웹 서버로 내어 주세요). / Opened as a file, the page cannot load the game: " +
                "run ./web and open the address it prints (or serve this folder over HTTP).",
        );
    }

    // --- offline ----------------------------------------------------------------------

    // The service worker keeps the page's files for a visit with no network. It is taken
    // on once the first picture is up, so that its fetches do not hold the game back.
    function keepForOffline() {
        if ("serviceWorker" in navigator && location.protocol !== "file:") {
            navigator.serviceWorker.register("sw.js").catch(() => {});
        }
    }

    // --- leaving, and the end ----------------------------------------------------------

    // Leaving the page with progress that no save holds asks first, as the window does;
    // so does leaving a save that only the page's memory holds, even after the game's end.
    function unsaved(flag) {
        run.unsaved = flag;
    }
    window.addEventListener("beforeunload", (event) => {
        if (!savedOnlyHere && (!run.unsaved || run.exitStatus !== null)) return;
        event.preventDefault();
        event.returnValue = "";
    });

    // After the game has ended, the page offers to start it again.
    const again = document.getElementById("start-again");
    again.addEventListener("click", () => location.reload());

    function fault(message) {
        run.fault = message;
        console.error(message);
        keep("end", message);
    }

    function end(status) {
        run.exitStatus = status;
        say("");
        if (status === 0) keep("end", "게임이 끝났습니다. / The game has ended.");
        else keep("end", (run.fault ? run.fault + " " : "") + "게임이 멈추었습니다. / The game has stopped.");
        again.hidden = false;
        layout();
        again.focus({ preventScroll: true });
        return new Promise(() => {}); // the program stays stopped, costing nothing
    }

    window.addEventListener("resize", layout);
    document.addEventListener("fullscreenchange", layout);
    // Placed once the game has been set going: laying out the page's words (and finding
    // the fonts for them) would otherwise hold back the game's start.
    showKeys(window.matchMedia("(pointer: coarse)").matches);
    requestAnimationFrame(layout);

    return {
        run: run,
        traceLine: traceLine,
        present: present,
        readPicture: readPicture,
        clockHundredths: clockHundredths,
        addKey: addKey,
        takeKey: takeKey,
        idle: idle,
        sleep: sleep,
        tone: tone,
        inputMode: inputMode,
        unsaved: unsaved,
        openStorage: openStorage,
        finishSave: finishSave,
        fault: fault,
        end: end,
    };
})();

var Module = {
    instantiateWasm: (imports, receive) => {
        quadhModule
            .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
            .catch((error) => abort("the module could not be loaded: " + error));
        return {};
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => {
        if (location.protocol !== "file:") quadhPage.fault("게임이 멈추었습니다 / The game has stopped: " + what);
    },
};
