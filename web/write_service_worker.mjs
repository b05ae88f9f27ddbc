// Writes the site's service worker, SITE/sw.js: the worker's code (the
// template) after the name of its cache and the files it keeps. The name
// comes from the files' names and contents, so that it changes with any of
// them. Compressed copies (.br, .gz) are the server's business, not the
// worker's.
//   node write_service_worker.mjs SITE_DIR TEMPLATE
import {createHash} from 'node:crypto';
import {readFileSync, readdirSync, statSync, writeFileSync} from 'node:fs';
import {join} from 'node:path';

const [site, template] = process.argv.slice(2);
if (!site || !template) {
  console.error('usage: node write_service_worker.mjs SITE_DIR TEMPLATE');
  process.exit(2);
}
const worker = 'sw.js';
const files = readdirSync(site)
  .filter((name) => name !== worker && !/\.(br|gz)$/.test(name) && statSync(join(site, name)).isFile())
  .sort();
const hash = createHash('sha256');
for (const name of files) hash.update(`${name}\0`).update(readFileSync(join(site, name))).update('\0');
const cache = `quintroce-${hash.digest('hex').slice(0, 16)}`;
// The page itself is kept under its folder's address, where it is loaded.
const kept = ['./', ...files.filter((name) => name !== 'index.html')];
writeFileSync(join(site, worker),
              `const CACHE = ${JSON.stringify(cache)};\nconst FILES = ${JSON.stringify(kept)};\n\n` +
              readFileSync(template, 'utf8'));
console.log(`${worker}: cache ${cache}, ${kept.length} files`);
