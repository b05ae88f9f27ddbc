// Serves the site as a game's site should be served, on 127.0.0.1:
//   node serve.mjs SITE_DIR [PORT]
// Each file with its type; the brotli or gzip copy beside it (FILE.br,
// FILE.gz, written by scripts/web) when the request accepts that encoding;
// the page and the service worker revalidated at every load (ETag), the rest
// kept for an hour. The service worker's own cache holds the site offline, so
// the HTTP cache only spares the network between two builds. The browser
// test imports serveSite(), and can swap the site under a running server or
// have it refuse every request.
import {createServer} from 'node:http';
import {readFile, stat} from 'node:fs/promises';
import {createHash} from 'node:crypto';
import {extname, join, normalize, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};
const revalidated = new Set(['index.html', 'sw.js']);

// The encodings that Accept-Encoding allows, by preference (q above 0).
export function acceptedEncodings(header) {
  const accepted = new Map();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    if (!name) continue;
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    accepted.set(name, q ? Number(q.slice(2)) : 1);
  }
  const allowed = (name) => (accepted.has(name) ? accepted.get(name) : accepted.get('*') ?? 0) > 0;
  return ['br', 'gzip'].filter(allowed);
}

async function readIfFile(path) {
  try {
    return (await stat(path)).isFile() ? await readFile(path) : null;
  } catch {
    return null;
  }
}

export async function serveSite(root, port = 0) {
  let siteRoot = resolve(root);
  const site = {
    url: null,
    // Every request that came, by path; with `refuse` set, the server drops
    // each connection unanswered, as if it were out of reach.
    requests: [],
    refuse: false,
    setRoot: (dir) => { siteRoot = resolve(dir); },
    close: () => { server.closeAllConnections(); server.close(); },
  };
  const server = createServer(async (request, response) => {
    site.requests.push(new URL(request.url, 'http://localhost').pathname);
    if (site.refuse) {
      request.socket.destroy();
      return;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, {Allow: 'GET, HEAD'}).end();
      return;
    }
    let path;
    try {
      path = normalize(decodeURIComponent(new URL(request.url, 'http://localhost').pathname));
    } catch {
      response.writeHead(400).end();
      return;
    }
    const name = path.endsWith('/') ? path + 'index.html' : path;
    const file = join(siteRoot, name);
    const base = name.slice(name.lastIndexOf('/') + 1);
    if (!file.startsWith(siteRoot + '/') || /\.(br|gz)$/.test(base)) {
      response.writeHead(404).end();
      return;
    }
    const plain = await readIfFile(file);
    if (!plain) {
      response.writeHead(404, {'Content-Type': 'text/plain; charset=utf-8'}).end('Not found\n');
      return;
    }
    let body = plain, encoding = null;
    for (const candidate of acceptedEncodings(request.headers['accept-encoding'])) {
      const copy = await readIfFile(`${file}.${candidate === 'br' ? 'br' : 'gz'}`);
      if (copy) {
        body = copy;
        encoding = candidate;
        break;
      }
    }
    const tag = `"${createHash('sha1').update(plain).digest('base64url')}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'Content-Type': types[extname(file)] || 'application/octet-stream',
      'Cache-Control': revalidated.has(base) ? 'no-cache' : 'public, max-age=3600',
      'ETag': tag,
      'Vary': 'Accept-Encoding',
      'X-Content-Type-Options': 'nosniff',
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (request.headers['if-none-match'] === tag) {
      response.writeHead(304, headers).end();
      return;
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  await new Promise((done) => server.listen(port, '127.0.0.1', done));
  site.url = `http://127.0.0.1:${server.address().port}/`;
  return site;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, port = '8015'] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node serve.mjs SITE_DIR [PORT]');
    process.exit(2);
  }
  const site = await serveSite(root, Number(port));
  console.log(`Serving ${resolve(root)} on ${site.url} (Ctrl-C stops)`);
}
