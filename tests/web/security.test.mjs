// What deskside serve refuses: every request without the token, or from another site, or
// naming another host; and what the page gets once it has the token.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { request as httpRequest } from 'node:http';
import { startServer, stopServer } from './harness.mjs';

let server;
before(async () => { server = await startServer(); });
after(async () => { assert.equal(await stopServer(server), 0, 'the server stops cleanly on SIGTERM'); });

/** A raw request, so that the Host header can be anything. */
function get(path, headers = {}) {
  return new Promise((resolve, reject) => {
    const req = httpRequest({ host: '127.0.0.1', port: server.port, path, headers }, (res) => {
      let body = '';
      res.on('data', (d) => { body += d; });
      res.on('end', () => resolve({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on('error', reject);
    req.end();
  });
}

test('requests without the token are refused', async () => {
  for (const path of ['/', '/state', '/events', '/assets/app.js', '/?token=0000', `/?token=${server.token}x`]) {
    const r = await get(path);
    assert.equal(r.status, 403, path);
    assert.match(r.body, /Forbidden/);
  }
  const post = await fetch(`${server.base}/gesture`, { method: 'POST', body: '{"op":"minimize","on":true}' });
  assert.equal(post.status, 403);
});

test('the token does not let in another site or another host name', async () => {
  const t = { 'X-Deskside-Token': server.token };
  assert.equal((await get('/state', { ...t, Origin: 'http://evil.example' })).status, 403);
  assert.equal((await get('/state', { ...t, Host: `evil.example:${server.port}` })).status, 403);
  assert.equal((await get('/state', t)).status, 200);
});

test('the first load sets the cookie that later requests carry', async () => {
  const r = await get(`/?token=${server.token}`);
  assert.equal(r.status, 200);
  const cookie = r.headers['set-cookie'][0].split(';')[0];
  assert.match(cookie, /^deskside_token_\d+=[0-9a-f]{32}$/);
  assert.equal((await get('/state', { Cookie: cookie })).status, 200);
  assert.equal((await get('/assets/nothing.js', { Cookie: cookie })).status, 404);
});
