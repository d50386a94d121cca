// Imports a GTFS feed into SQLite with the npm package gtfs, then compares the stop times of a
// sample of trains and flights with what the program's windows showed for them.
// node roundtrip.mjs FEED.zip WINDOWS.json DB.sqlite
import { importGtfs, openDb } from 'gtfs';
import { readFileSync } from 'node:fs';

const [zip, sampleFile, sqlitePath] = process.argv.slice(2);

// The package prints its warnings and errors; keep them to list them.
const warnings = [];
const errors = [];
const write = process.stdout.write.bind(process.stdout);
process.stdout.write = (chunk) => {
  // eslint-disable-next-line no-control-regex
  const text = String(chunk).replace(/\x1b\[[0-9;]*m/g, '').trim();
  if (text.startsWith('Warning:')) warnings.push(text);
  else if (text.startsWith('Error:')) errors.push(text);
  else if (text) write(chunk);
  return true;
};
try {
  await importGtfs({ agencies: [{ path: zip }], sqlitePath, verbose: false });
} catch (error) {
  errors.push(`Error: ${error.message}`);
}
process.stdout.write = write;

const db = openDb({ sqlitePath });
const count = (table) => db.prepare(`SELECT COUNT(*) AS n FROM ${table}`).get().n;
const tables = ['agency', 'routes', 'trips', 'stop_times', 'calendar', 'calendar_dates', 'stops',
  'shapes', 'feed_info'];
console.log(`imported: ${tables.map((t) => `${t} ${count(t)}`).join(', ')}`);

// "hh:mm" as the windows show a time: the time of day, past midnight too.
const clock = (t) => {
  const [h, m] = t.split(':');
  return `${String(Number(h) % 24).padStart(2, '0')}:${m}`;
};
const stopTimes = db.prepare(
  `SELECT st.arrival_time AS arrival, st.departure_time AS departure, s.stop_name AS stop
     FROM stop_times st JOIN stops s ON s.stop_id = st.stop_id
    WHERE st.trip_id = ? ORDER BY st.stop_sequence`);
const tripExists = db.prepare('SELECT 1 FROM trips WHERE trip_id = ?');
const flightTrip = db.prepare('SELECT trip_id FROM trips WHERE trip_short_name = ?');

const sample = JSON.parse(readFileSync(sampleFile, 'utf8'));
const differences = [];
let trainRows = 0;
for (const train of sample.trains) {
  // A train that runs alone onto a branch line is one trip under its main-line number; the
  // windows open its branch part under the number the station rows renumber it to.
  const candidates = [train.number, train.number - 4000, train.number - 5700];
  const number = candidates.find((n) => tripExists.get(`T${n}`));
  if (number === undefined) {
    differences.push(`${train.name} (${train.number}): no trip`);
    continue;
  }
  const calls = stopTimes.all(`T${number}`);
  const timed = train.rows.filter(([label, time]) => label && /^\d\d:\d\d$/.test(time));
  timed.forEach(([label, time], i) => {
    const arrivalRow = label.endsWith('着') || i === timed.length - 1;
    const station = label.replace(/[着発]$/, '');
    const call = calls.find((c) => c.stop === station);
    const feed = call ? clock(arrivalRow ? call.arrival : call.departure) : 'no stop';
    ++trainRows;
    if (feed !== time) differences.push(`${train.name} ${label}: window ${time}, feed ${feed}`);
  });
}
for (const flight of sample.flights) {
  const trip = flightTrip.get(flight.name);
  const calls = trip ? stopTimes.all(trip.trip_id) : [];
  const feed = calls.length === 2
    ? [clock(calls[0].departure), clock(calls[1].arrival)] : ['no trip', ''];
  if (feed[0] !== flight.departure || feed[1] !== flight.arrival) {
    differences.push(`${flight.name}: window ${flight.departure}–${flight.arrival}, ` +
      `feed ${feed.join('–')}`);
  }
}

console.log(`round trip: ${sample.trains.length} trains (${trainRows} timed rows) and ` +
  `${sample.flights.length} flights compared with their windows: ` +
  `${differences.length} differences`);
for (const d of differences.slice(0, 20)) console.log(`  difference: ${d}`);
console.log(`import: ${errors.length} errors, ${warnings.length} warnings`);
for (const w of warnings) console.log(`  ${w}`);
for (const e of errors) console.log(`  ${e}`);
process.exit(errors.length || differences.length ? 1 : 0);
