// Reads the shots of the scripted run (8-bit or 4-bit indexed PNG in the standard 16
// colours: the colour number of every pixel) and the browser's screenshots (8-bit RGB or
// RGBA: every pixel as 0xRRGGBB), row by row.
import { inflateSync } from "node:zlib";

export const vgaPalette = [
    0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
    0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff,
];

// The chunks of a PNG file and its rows of bytes with the filters undone.
function decode(bytes) {
    const signature = [137, 80, 78, 71, 13, 10, 26, 10];
    signature.forEach((b, i) => {
        if (bytes[i] !== b) throw new Error("not a PNG file");
    });
    let offset = 8;
    const image = { width: 0, height: 0, depth: 0, colourType: 0, palette: null };
    let interlace = 0;
    const data = [];
    while (offset < bytes.length) {
        const length = bytes.readUInt32BE(offset);
        const type = bytes.toString("latin1", offset + 4, offset + 8);
        const body = bytes.subarray(offset + 8, offset + 8 + length);
        if (type === "IHDR") {
            image.width = body.readUInt32BE(0);
            image.height = body.readUInt32BE(4);
            image.depth = body[8];
            image.colourType = body[9];
            interlace = body[12];
        } else if (type === "PLTE") {
            image.palette = [];
            for (let i = 0; i + 2 < body.length; i += 3)
                image.palette.push((body[i] << 16) | (body[i + 1] << 8) | body[i + 2]);
        } else if (type === "IDAT") {
            data.push(body);
        } else if (type === "IEND") {
            break;
        }
        offset += 12 + length;
    }
    if (interlace !== 0) throw new Error("interlaced PNG");
    const channels = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 }[image.colourType];
    const bitsPerPixel = channels * image.depth;
    const step = Math.max(1, bitsPerPixel >> 3); // bytes between a byte and its left neighbour
    const stride = Math.ceil((image.width * bitsPerPixel) / 8);
    const raw = inflateSync(Buffer.concat(data));
    const rows = Buffer.alloc(stride * image.height);
    const none = Buffer.alloc(stride);
    for (let y = 0; y < image.height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = rows.subarray(y * stride, (y + 1) * stride);
        const above = y === 0 ? none : rows.subarray((y - 1) * stride, y * stride);
        for (let x = 0; x < stride; x++) {
            const a = x >= step ? out[x - step] : 0;
            const b = above[x];
            const c = x >= step ? above[x - step] : 0;
            let value = line[x];
            if (filter === 1) value += a;
            else if (filter === 2) value += b;
            else if (filter === 3) value += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c;
                const pa = Math.abs(p - a),
                    pb = Math.abs(p - b),
                    pc = Math.abs(p - c);
                value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            } else if (filter !== 0) throw new Error(`bad PNG filter ${filter}`);
            out[x] = value & 255;
        }
    }
    return { ...image, rows, stride, channels };
}

// An indexed PNG whose every pixel is one of the 16 standard colours; with `clear`, entry
// 16 (the icons' see-through corners) is taken too.
export function readIndexedPng(bytes, { clear = false } = {}) {
    const { width, height, depth, colourType, palette, rows, stride } = decode(bytes);
    if (colourType !== 3 || (depth !== 8 && depth !== 4)) {
        throw new Error(`expected an indexed PNG of depth 8 or 4, got type ${colourType} depth ${depth}`);
    }
    const pixels = new Uint8Array(width * height);
    for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
            const index =
                depth === 8 ? rows[y * stride + x] : (rows[y * stride + (x >> 1)] >> (x & 1 ? 0 : 4)) & 15;
            const seeThrough = clear && index === vgaPalette.length && palette && index < palette.length;
            if (!seeThrough && (!palette || index >= palette.length || palette[index] !== vgaPalette[index])) {
                throw new Error(
                    `pixel (${x}, ${y}) uses palette entry ${index}, which is not the standard colour`,
                );
            }
            pixels[y * width + x] = index;
        }
    }
    return { width, height, pixels };
}

export function readColourPng(bytes) {
    const { width, height, depth, colourType, rows, stride, channels } = decode(bytes);
    if ((colourType !== 2 && colourType !== 6) || depth !== 8) {
        throw new Error(`expected an 8-bit RGB or RGBA PNG, got type ${colourType} depth ${depth}`);
    }
    const pixels = new Uint32Array(width * height);
    for (let y = 0; y < height; y++) {
        for (let x = 0; x < width; x++) {
            const i = y * stride + x * channels;
            pixels[y * width + x] = (rows[i] << 16) | (rows[i + 1] << 8) | rows[i + 2];
        }
    }
    return { width, height, pixels };
}
