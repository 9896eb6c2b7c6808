// Serves the page's folder over HTTP: `make serve-web`, and the page's test.
// Usage: node web/serve.mjs FOLDER [PORT] [HOST]   (HOST 127.0.0.1 unless given; PORT 0: any free one)
// Prints "serving http://HOST:PORT/tapfall.html" once it listens.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.json': 'application/json',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
};

export function serve(folder, port = 0, host = '127.0.0.1') {
  const root = fs.realpathSync(folder);
  const server = http.createServer((req, res) => {
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (name.endsWith('/')) name += 'tapfall.html';
    // Only files inside the folder, never a path that climbs out of it.
    const file = path.resolve(root, '.' + path.posix.normalize('/' + name));
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile() || (req.method !== 'GET' && req.method !== 'HEAD')) {
        res.writeHead(err ? 404 : 405).end();
        return;
      }
      res.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': st.size,
        'Cache-Control': 'no-cache',
      });
      if (req.method === 'HEAD') res.end();
      else fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!folder || !fs.existsSync(path.join(folder, 'tapfall.html'))) {
    console.error(`serve: no tapfall.html in '${folder}' (run make web first)`);
    process.exit(2);
  }
  const server = await serve(folder, Number(port), host);
  const { port: p } = server.address();
  console.log(`serving http://${host}:${p}/tapfall.html (Ctrl+C stops)`);
}
