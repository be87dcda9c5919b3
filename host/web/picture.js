// The picture and where everything goes: the game's picture on the canvas as large as the
// window allows, the page's controls and its note beside or under it, the keys on the
// screen under it or to its sides. The picture's size is the game's own, told by the
// module at its start (setPictureSize); nothing is laid out before that.
import { run } from "./run.js";

let width = 0;
let height = 0;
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
let source = null;
let context = null;
// Between whole scales: the picture at the whole scale above, which the canvas shows
// reduced smoothly to its own device pixels (null: the canvas holds the picture as
// it is, and the browser enlarges it by nearest pixels).
let enlarged = null;
let enlargedContext = null;

export function setPictureSize(across, down) {
    if (across === width && down === height) return;
    width = across;
    height = down;
    source = makeCanvas(width, height);
    context = source.getContext("2d", { alpha: false });
    // At the next frame: laying out the page's words (and finding the fonts for them)
    // now would hold back the game's start. The canvas then takes the picture it has.
    requestAnimationFrame(layout);
}

function makeCanvas(across, down) {
    if (typeof OffscreenCanvas === "function") return new OffscreenCanvas(across, down);
    const made = document.createElement("canvas");
    made.width = across;
    made.height = down;
    return made;
}

// --- where everything goes -------------------------------------------------------------

const bar = document.getElementById("bar");
const note = document.getElementById("note");
const keyboard = document.getElementById("keys");
const barWidth = 96; // the controls in a column beside the picture
const besideWidth = barWidth + 8; // with a margin to either side of them
const gap = 3; // between the keys on the screen
const margin = 4;

// The largest picture in the box (CSS pixels): a whole scale of device pixels where one
// comes within a twentieth of the largest size, else that largest size (a tenth would
// cost a phone held across a fifth of its picture); `scale` is in device pixels per
// picture pixel.
function fit(boxWidth, boxHeight, ratio) {
    const largest = Math.max(0, Math.min((boxWidth * ratio) / width, (boxHeight * ratio) / height));
    const whole = Math.floor(largest);
    const scale = whole >= 1 && whole >= 0.95 * largest ? whole : largest;
    return { scale, across: Math.floor(width * scale), down: Math.floor(height * scale) };
}

// The keys on the screen: under the picture in a tall window, to its sides in a wide one.
// Each key is at least 44 CSS pixels tall and as wide as its row allows. Returns the
// area left for the rest, and in a wide window the free room above the keys at each side.
function placeKeys(W, H) {
    const area = { x: 0, y: 0, w: W, h: H, sides: null };
    if (keyboard.hidden) return area;
    const [left, right] = keyboard.children;
    if (W > H * 1.2) {
        const side = Math.min(Math.floor(W * 0.22), 5 * 52);
        const keyHeight = Math.max(44, Math.min(48, Math.floor((H - 4 * gap) / 5)));
        const top = H - 5 * keyHeight - 5 * gap;
        for (const [i, half] of [left, right].entries()) {
            half.style.width = side - 2 * gap + "px";
            half.style.left = (i === 0 ? gap : W - side + gap) + "px";
            half.style.gridAutoRows = keyHeight + "px";
            half.style.top = top + "px";
        }
        area.x = side;
        area.w = W - 2 * side;
        area.sides = { width: side, height: top - gap };
    } else {
        const keyHeight = Math.max(44, Math.min(56, Math.floor((H * 0.42) / 5)));
        const down = 5 * keyHeight + 5 * gap;
        for (const [i, half] of [left, right].entries()) {
            half.style.width = W / 2 - 1.5 * gap + "px";
            half.style.left = (i === 0 ? gap : W / 2 + gap / 2) + "px";
            half.style.gridAutoRows = keyHeight + "px";
            half.style.top = H - down + "px";
        }
        area.h = H - down - gap;
    }
    return area;
}

// The controls in the free room above the keys at either side, two to a row, left side
// first; false where they do not all fit.
function placeBarAtSides(sides, W) {
    const buttons = [...bar.children].filter((b) => !b.hidden);
    const across = Math.floor((sides.width - 3 * gap) / 2);
    let rowHeight = 0;
    for (const b of buttons) {
        b.style.width = across + "px";
        rowHeight = Math.max(rowHeight, b.offsetHeight);
    }
    const rows = Math.floor((sides.height + gap) / (rowHeight + gap));
    if (rows * 4 < buttons.length) {
        for (const b of buttons) b.style.width = "";
        return false;
    }
    const perSide = Math.ceil(buttons.length / 2);
    buttons.forEach((b, i) => {
        const onRight = i >= perSide;
        const k = onRight ? i - perSide : i;
        const x = (onRight ? W - sides.width : 0) + gap + (k % 2) * (across + gap);
        b.style.left = x + "px";
        b.style.top = gap + Math.floor(k / 2) * (rowHeight + gap) + "px";
    });
    return true;
}

function clearBarPlaces() {
    for (const b of bar.children) b.style.left = b.style.top = b.style.width = "";
}

// Places the keys on the screen, the picture, the controls and the note, so that none
// lies over another: the controls beside the picture where that leaves room at its
// sides (the note then at the other side), else above the keys at the sides of a wide
// window, else under the picture, which gives up what room they need.
export function layout() {
    const ratio = window.devicePixelRatio || 1;
    // The viewport's own size: a phone's inner width grows with anything wider.
    const W = document.documentElement.clientWidth,
        H = document.documentElement.clientHeight;
    const elsewhere = document.body.classList.contains("elsewhere");
    // Until the game has told its picture's size the controls and the note wait unseen,
    // rather than show in one place and move; the keys' place is the window's alone.
    const area = elsewhere ? null : placeKeys(W, H);
    if (width === 0 && !elsewhere) return;
    note.classList.add("placed");
    if (elsewhere) {
        // No picture (the game is another tab's): the note and the controls in the middle.
        clearBarPlaces();
        bar.className = "under";
        for (const e of [bar, note]) {
            e.style.left = 2 * margin + "px";
            e.style.width = W - 4 * margin + "px";
        }
        note.style.top = Math.floor(H / 3) + "px";
        bar.style.top = Math.floor(H / 3) + note.offsetHeight + 4 * margin + "px";
        return;
    }
    let picture = fit(area.w, area.h, ratio);
    let left = area.x + Math.floor((area.w * ratio - picture.across) / 2) / ratio;
    let top = Math.floor(((area.h - picture.down / ratio) / 2) * ratio) / ratio;
    let place = left - area.x >= besideWidth ? "beside" : "under";
    clearBarPlaces();
    if (place === "under" && area.sides !== null) {
        bar.className = "sides";
        if (placeBarAtSides(area.sides, W)) place = "sides";
        else clearBarPlaces();
    }
    bar.className = place;
    const noteBox = { left: 0, width: 0 };
    if (place === "beside") {
        bar.style.width = barWidth + "px";
        noteBox.left = area.x + margin;
        noteBox.width = left - area.x - 3 * margin; // clear of the focus ring
    } else {
        bar.style.width = place === "under" ? area.w - 2 * margin + "px" : "";
        noteBox.left = area.x + margin;
        noteBox.width = area.w - 2 * margin;
    }
    note.style.left = noteBox.left + "px";
    note.style.width = noteBox.width + "px";
    const noteHeight = note.textContent ? note.offsetHeight : 0;
    if (place !== "beside") {
        // Under the picture: the controls (unless they are at the sides) and the note.
        const barHeight = place === "under" ? bar.offsetHeight + margin : 0;
        // The picture gives up room for the note only while there is one.
        const below = barHeight + noteHeight + 2 * margin;
        if (area.h - picture.down / ratio < below) {
            picture = fit(area.w, area.h - below, ratio);
            left = area.x + Math.floor((area.w * ratio - picture.across) / 2) / ratio;
        }
        const spare = area.h - picture.down / ratio - below;
        // With the keys under it the picture is at the top, the gap above the keys.
        top = area.h < H ? 0 : Math.floor((spare / 2) * ratio) / ratio;
    }
    const across = picture.across / ratio,
        down = picture.down / ratio;
    canvas.style.left = left + "px";
    canvas.style.top = top + "px";
    canvas.style.width = across + "px";
    canvas.style.height = down + "px";
    if (place === "beside") {
        bar.style.left = left + across + (left - area.x - barWidth) / 2 + "px";
        bar.style.top = top + "px";
        note.style.top = Math.max(margin, top) + "px";
    } else if (place === "under") {
        bar.style.left = area.x + margin + "px";
        bar.style.top = top + down + margin + "px";
        note.style.top = top + down + margin + bar.offsetHeight + margin + "px";
    } else {
        bar.style.left = bar.style.top = "0px";
        note.style.top = top + down + margin + "px";
    }
    fitCanvas(picture, left, top, ratio);
}

// At or just under a whole scale the browser enlarges the picture by nearest pixels,
// which reads best (just under, a pixel in twenty loses a device pixel). Further below
// one, every pixel reduced alike reads best: the picture enlarged to the whole scale
// above and reduced smoothly to the canvas's device pixels.
function fitCanvas(picture, left, top, ratio) {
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
// `from` a rim around the rectangle `to` the canvas's pixels.
function reduce(left, top, across, down) {
    const k = enlarged.width / width;
    enlargedContext.drawImage(source, left, top, across, down, left * k, top * k, across * k, down * k);
    const f = shown.width / width;
    const rim = 2;
    const x0 = Math.max(0, left - rim),
        y0 = Math.max(0, top - rim);
    const x1 = Math.min(width, left + across + rim),
        y1 = Math.min(height, top + down + rim);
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
export function present(bytes, left, top, right, bottom) {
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
    if (run.firstPicture === null) run.firstPicture = performance.now();
}

// The picture on the canvas, as RGBA bytes.
export function readPicture() {
    return context.getImageData(0, 0, width, height).data;
}

// After a control has done its work the keys are the game's again (Enter would
// otherwise press the control once more).
export function backToGame() {
    canvas.focus({ preventScroll: true });
}

// Full screen for the whole page; resolves once the browser has switched, and rejects
// where it will not.
export function toggleFullScreen() {
    if (document.fullscreenElement) return document.exitFullscreen();
    if (document.documentElement.requestFullscreen) return document.documentElement.requestFullscreen();
    return Promise.reject(new Error("no full screen"));
}
