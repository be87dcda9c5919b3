// Serves one folder over HTTP on this machine only: the web build for a player, a test or
// a benchmark.
//   node web_serve.mjs FOLDER [PORT] [HOST] [--say]
// PORT 0 takes a free port. The first line written, once the server is listening, is the
// address being served; --say adds a line for a player. A file with a compressed copy
// beside it (FILE.br, FILE.gz, as the web build writes them) is sent as that copy to a
// browser that accepts it, and says that the answer varies by Accept-Encoding. With
// QUADH_SERVE_LOG naming a file, each answer adds a line to it: the path and the bytes
// of the body sent (for the web figures).
import { createServer } from "node:http";
import { appendFileSync } from "node:fs";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";

const folder = resolve(process.argv[2] || ".");
const port = Number(process.argv[3] || 8000);
const host = process.argv[4] || "127.0.0.1";
const say = process.argv[5] === "--say";

const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".css": "text/css; charset=utf-8",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
};

// The codings the server can send, best first, and the suffix of each one's copy.
const codings = [
    ["br", ".br"],
    ["gzip", ".gz"],
];

// The codings that an Accept-Encoding header accepts (a q of 0 refuses one).
function accepts(header) {
    const out = new Set();
    for (const part of header.split(",")) {
        const [name, ...parameters] = part.trim().toLowerCase().split(";");
        const q = parameters.map((p) => p.trim()).find((p) => p.startsWith("q="));
        if (name && !(q && Number(q.slice(2)) === 0)) out.add(name);
    }
    return out;
}

async function hasCopies(file) {
    for (const [, suffix] of codings) {
        try {
            if ((await stat(file + suffix)).isFile()) return true;
        } catch {
            // none of this coding
        }
    }
    return false;
}

async function answer(request, response) {
    if (request.method !== "GET" && request.method !== "HEAD") {
        response.writeHead(405, { Allow: "GET, HEAD" }).end();
        return;
    }
    let path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    if (path.endsWith("/")) path += "index.html";
    const file = normalize(join(folder, path));
    if (file !== folder && !file.startsWith(folder + sep)) {
        response.writeHead(403).end();
        return;
    }
    try {
        if (!(await stat(file)).isFile()) throw new Error("not a file");
        const headers = {
            "Content-Type": types[extname(file)] || "application/octet-stream",
            "Cache-Control": "no-cache",
        };
        let body = null;
        const accepted = accepts(request.headers["accept-encoding"] || "");
        for (const [coding, suffix] of codings) {
            if (!accepted.has(coding)) continue;
            try {
                body = await readFile(file + suffix);
                headers["Content-Encoding"] = coding;
                break;
            } catch {
                // no copy of this coding: the next, or the file itself
            }
        }
        if (await hasCopies(file)) headers.Vary = "Accept-Encoding";
        if (body === null) body = await readFile(file);
        headers["Content-Length"] = body.length;
        response.writeHead(200, headers);
        response.end(request.method === "HEAD" ? undefined : body);
        if (process.env.QUADH_SERVE_LOG) appendFileSync(process.env.QUADH_SERVE_LOG, `${path} ${body.length}\n`);
    } catch {
        response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
    }
}

const server = createServer((request, response) => {
    answer(request, response).catch(() => response.writeHead(500).end());
});
server.on("error", (error) => {
    console.error(`cannot serve on ${host}:${port}: ${error.message}` +
        (error.code === "EADDRINUSE" ? " (PORT=0 takes a free port)" : ""));
    process.exit(1);
});
server.listen(port, host, () => {
    console.log(`http://${host}:${server.address().port}/`);
    if (say) console.log("Open that address in a browser; Ctrl+C stops the server.");
});
