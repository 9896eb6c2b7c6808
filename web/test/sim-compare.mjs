// The simulator built for node against the native one: every level, the random, greedy and
// lookahead bots, and the rollout bot on every fifth level, one fixed seed each; their output and
// exit status must be the same, byte for byte. The looking bots play their probes on a copy of the
// run in both (the rollout bot's greedy taps after the first too); the native one forks a board the
// copy cannot hold exactly, where the two may part.
// Usage: node web/test/sim-compare.mjs NATIVE_SIM WEB_SIM_JS ASSETS JOBS
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

const [nativeSim, webSim, assets, jobsText] = process.argv.slice(2);
const jobs = Math.max(1, Number(jobsText) || 2);
const kTimeoutMs = 120000;  // one run takes well under a second; a hang fails instead of stalling CI
const bots = ['greedy', 'random', 'lookahead'];
const kRolloutEvery = 5;  // the rollout bot costs a few seconds a level in node
const kRolloutAlso = [14];  // its seed catches a cascade routine polling short of its decision

function run(file, args) {
  return new Promise((resolve) => {
    execFile(file, args, { timeout: kTimeoutMs, maxBuffer: 64 << 20, encoding: 'buffer',
                           env: { ...process.env, TAPFALL_ASSETS: assets } },
             (error, stdout, stderr) => resolve({
               status: error ? (error.killed ? 'timed out' : error.code) : 0, stdout, stderr,
             }));
  });
}

const levels = fs.readdirSync(path.join(assets, 'Levels'))
  .map((f) => /^(\d+)\.json$/.exec(f)).filter(Boolean).map((m) => Number(m[1])).sort((a, b) => a - b);
const cases = [];
for (const level of levels) {
  for (const bot of bots) cases.push({ level, bot });
  if (level % kRolloutEvery === 0 || kRolloutAlso.includes(level)) cases.push({ level, bot: 'rollout' });
}

let passed = 0, failed = 0, next = 0;
const failures = [];
async function worker() {
  while (next < cases.length) {
    const { level, bot } = cases[next++];
    const args = ['--level', String(level), '--seed', String(level), '--bot', bot];
    const [a, b] = await Promise.all([run(nativeSim, args), run('node', [webSim, ...args])]);
    if (a.status === b.status && a.stdout.equals(b.stdout) && a.status === 0) {
      ++passed;
    } else {
      ++failed;
      let at = 0;
      while (at < a.stdout.length && a.stdout[at] === b.stdout[at]) ++at;
      failures.push(`level ${level} --bot ${bot}: native exit ${a.status}, web exit ${b.status}; ` +
        `output ${a.stdout.length} / ${b.stdout.length} bytes, first difference at byte ${at}` +
        (b.stderr.length ? `; web stderr: ${b.stderr.toString().slice(0, 300)}` : ''));
    }
  }
}
await Promise.all(Array.from({ length: jobs }, worker));

// What needs fork(), which the browser lacks, is refused plainly, not left hanging.
for (const [args, why] of [[['--bot', 'greedy', '--runs', '4', '--jobs', '2'], /--jobs .*browser build lacks/]]) {
  const r = await run('node', [webSim, '--level', '1', ...args]);
  if (r.status === 2 && why.test(r.stderr.toString())) {
    ++passed;
  } else {
    ++failed;
    failures.push(`${args.join(' ')}: exit ${r.status}, stderr '${r.stderr.toString().trim()}' (wanted a refusal)`);
  }
}

for (const f of failures) console.log(`FAIL ${f}`);
console.log(`web-sim: ${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
