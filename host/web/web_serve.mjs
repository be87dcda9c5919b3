// Serves one folder over HTTP on this machine only: the web build for a player, a test or
// a benchmark.
//   node web_serve.mjs FOLDER [PORT] [HOST] [--say]
// PORT 0 takes a free port. The first line written, once the server is listening, is the
// address being served; --say adds a line for a player.
import { createServer } from "node:http";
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
        const body = await readFile(file);
        response.writeHead(200, {
            "Content-Type": types[extname(file)] || "application/octet-stream",
            "Content-Length": body.length,
            "Cache-Control": "no-cache",
        });
        response.end(request.method === "HEAD" ? undefined : body);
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
