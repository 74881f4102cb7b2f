#!/usr/bin/env node
// Generates data/holiday-<region>.xml, the public holidays of the regions
// other than the mainland: hk (香港), tw (台湾), sg (新加坡), my (马来西亚).
//
// Source: the npm package `date-holidays` (version pinned in package.json and
// package-lock.json; ISC licence, its holiday data CC-BY-SA 4.0), which
// computes each region's public holidays from the rules of its law: fixed
// dates, lunar dates, Easter, Islamic dates and substitute days.
//   - hk: as the package gives them (the General Holidays Ordinance with its
//     "the day following" substitutes). Cross-checked with the government's
//     lists of 2024-2026 (tests/calendar/RegionHolidayTest.cpp).
//   - tw: the package's days of each holiday, with the substitute rule of the
//     紀念日及節日實施條例 applied here, because the package's rules miss it: a
//     holiday on a Saturday is made up on the Friday before, on a Sunday on
//     the Monday after; 兒童節 on the day of 清明 moves to the day before (the
//     day after when that is a Thursday); the 春節 days (除夕 to 初三, and 小年夜
//     from 2026) that fall on a weekend are made up on the working days after
//     初三. The holidays the 2025 amendment added (教師節 9/28, 光復節 10/25,
//     行憲紀念日 12/25 from 2025; 勞動節 5/1 and 小年夜 from 2026) are added here.
//     The Executive Yuan's yearly 彈性放假 days with their 補行上班 Saturdays
//     are not a rule: they are listed in kOverrides from the published
//     calendars (人事行政總處 政府行政機關辦公日曆表).
//   - sg, my (federal holidays only): as the package gives them; the Islamic,
//     Hindu and Buddhist dates are computed or listed by the package and may
//     differ by a day from the gazetted ones. Written only for the years in
//     which the package lists every holiday of the region.
// Names are written in Simplified Chinese (the program converts what it shows
// for Traditional Chinese readers).
//
// Output format: that of data/holiday.xml (calendar/HolidayTable.cpp), with a
// Fest per holiday day (its name), every rest day in Free and the 補行上班 days
// in Duty. The output holds no time stamp.
//
// Usage: node generate.js <data folder>      (see tools/README.md)

'use strict';

// astronomia's CommonJS data module exports its series under `default`;
// date-chinese, which date-holidays uses for lunar dates, reads the module
// itself as the series. Unwrap it before loading the package.
const dataPath = require.resolve('astronomia/data/vsop87Bearth');
const data = require(dataPath);
if (data.default) require.cache[dataPath].exports = data.default;

const fs = require('fs');
const path = require('path');
const Holidays = require('date-holidays');
const packageVersion = require('date-holidays/package.json').version;

const kFirstYear = 2015;
const kLastYear = 2035;

// The package's names (zh where it has them, else en) → the names shown.
const kNames = {
  hk: {
    '一月一日': '元旦', '一月一日翌日': '元旦翌日',
    '農曆年初一': '春节', '農曆年初二': '年初二', '農曆年初三': '年初三', '農曆年初四': '年初四',
    '耶穌受難節': '耶稣受难节', '耶穌受難節翌日': '受难节翌日',
    '復活節星期一': '复活节', '復活節星期一翌日': '复活节翌日',
    '清明節': '清明节', '清明節翌日': '清明节翌日',
    '勞動節': '劳动节', '勞動節翌日': '劳动节翌日',
    '佛誕': '佛诞', '佛誕翌日': '佛诞翌日',
    '端午節': '端午节', '端午節翌日': '端午节翌日',
    '香港特別行政區成立紀念日': '回归纪念日', '香港特別行政區成立紀念日翌日': '回归纪念日翌日',
    '中秋節翌日': '中秋节翌日', '中秋節後第二日': '中秋节后第二日',
    '國慶日': '国庆日', '國慶日翌日': '国庆日翌日',
    '重陽節': '重阳节', '重陽節翌日': '重阳节翌日',
    '聖誕節': '圣诞节', '聖誕節後第一個周日': '节礼日',
    '聖誕節後第二個周日': '节礼日补假',
  },
  tw: {
    '中華民國開國紀念日 / 元旦': '元旦', '農曆除夕': '除夕', '農曆年初一': '春节',
    '農曆年初二': '初二', '農曆年初三': '初三', '農曆年初四': '初四', '228和平紀念日': '和平纪念日',
    '兒童節': '儿童节', '淸明節': '清明节', '端午節': '端午节', '中秋節': '中秋节',
    '國慶日 / 雙十節': '国庆日',
  },
  sg: {
    '元旦': '元旦', 'Chinese New Year': '春节', '耶穌受難節': '耶稣受难节', '劳动节': '劳动节',
    'Vesak Day': '卫塞节', 'Hari Raya Puasa': '开斋节', 'National Day': '国庆日',
    'Hari Raya Haji': '哈芝节', 'Deepavali': '屠妖节', '聖誕節': '圣诞节',
    'Presidential Election Day': '总统选举日', 'Polling Day': '大选投票日',
  },
  my: {
    '元旦': '元旦', 'Chinese New Year': '春节', '劳动节': '劳动节', 'Vesak Day': '卫塞节',
    'Birthday of Muhammad (Mawlid)': '先知诞辰', 'Yang di-Pertuan Agong’s Birthday': '最高元首诞辰',
    'Day of Nuzul Al-Quran': '可兰经降世日', 'End of Ramadan (Eid al-Fitr)': '开斋节',
    'Independence Day': '国庆日', 'Malaysia Day': '马来西亚日',
    'Feast of the Sacrifice (Eid al-Adha)': '哈芝节', 'Islamic New Year': '伊斯兰新年',
    'Deepavali': '屠妖节', '聖誕節': '圣诞节',
  },
};

// The package's substitute days carry this mark; their shown name is 补假.
const kSubstituteMark = ' (更换日)';

// Holidays every year of a region must have, else that year is not written.
const kRequired = {
  hk: ['佛诞', '端午节', '重阳节'],
  tw: ['春节', '端午节', '中秋节'],
  sg: ['春节', '卫塞节', '开斋节', '哈芝节', '屠妖节'],
  my: ['春节', '卫塞节', '开斋节', '哈芝节', '屠妖节'],
};

// Days the yearly calendars of 人事行政總處 add to the rules: rest days
// (彈性放假) and the Saturdays worked for them (補行上班).
const kOverrides = {
  tw: [
    { date: '2024-02-08', off: true, name: '春节补假' },
    { date: '2024-02-17', off: false },
    { date: '2025-01-27', off: true, name: '春节补假' },
    { date: '2025-02-08', off: false },
  ],
};

function iso(d) {
  return d.toISOString().slice(0, 10);
}
function dateOf(text) {
  return new Date(`${text}T00:00:00Z`);
}
function addDays(text, n) {
  const d = dateOf(text);
  d.setUTCDate(d.getUTCDate() + n);
  return iso(d);
}
function weekDay(text) {
  return dateOf(text).getUTCDay();
}
function isWeekend(text) {
  const w = weekDay(text);
  return w === 0 || w === 6;
}

// The days of one region and year: [{date, name, off}].
function packageDays(region, year) {
  const hd = new Holidays(region.toUpperCase(), { languages: ['zh', 'en'], types: ['public'] });
  const out = [];
  for (const h of hd.getHolidays(year)) {
    const date = h.date.slice(0, 10);
    if (!date.startsWith(String(year))) continue;
    let name = h.name;
    let substitute = false;
    if (name.endsWith(kSubstituteMark)) {
      name = name.slice(0, -kSubstituteMark.length);
      substitute = true;
    }
    const shown = kNames[region][name];
    if (shown === undefined && !(region === 'tw' && name === '农历新年假期')) {
      throw new Error(`${region} ${date}: no shown name for "${h.name}"`);
    }
    out.push({ date, name: shown, substitute, raw: name });
  }
  return out;
}

// The next weekday after `text` that is not taken yet.
function nextFreeWeekday(text, taken) {
  let d = addDays(text, 1);
  while (isWeekend(d) || taken.has(d)) d = addDays(d, 1);
  return d;
}
function previousFreeWeekday(text, taken) {
  let d = addDays(text, -1);
  while (isWeekend(d) || taken.has(d)) d = addDays(d, -1);
  return d;
}

function taiwanDays(year) {
  const base = packageDays('tw', year).filter((d) => !d.substitute && d.name);
  const own = new Map();  // name → date
  for (const d of base) own.set(d.name, d.date);
  const days = [];
  const taken = new Set();
  const add = (date, name) => {
    if (!taken.has(date)) days.push({ date, name, off: true });
    taken.add(date);
  };
  // 春節: 小年夜 (from 2026), 除夕, 初一..初三; weekend ones made up after 初三.
  const newYear = own.get('春节');
  const springDays = [];
  if (year >= 2026) springDays.push([addDays(newYear, -2), '小年夜']);
  springDays.push([addDays(newYear, -1), '除夕'], [newYear, '春节'], [addDays(newYear, 1), '初二'],
    [addDays(newYear, 2), '初三']);
  for (const [date, name] of springDays) {
    if (date.startsWith(String(year))) add(date, name);
  }
  let last = addDays(newYear, 2);
  for (const [date] of springDays) {
    if (!isWeekend(date)) continue;
    last = nextFreeWeekday(last, taken);
    if (last.startsWith(String(year))) add(last, '春节补假');
  }
  // The fixed holidays, with the 2025 amendment's additions.
  const fixed = [['元旦', own.get('元旦')], ['和平纪念日', own.get('和平纪念日')]];
  let children = own.get('儿童节');
  const qingming = own.get('清明节');
  if (children === qingming) children = addDays(children, weekDay(children) === 4 ? 1 : -1);
  fixed.push(['儿童节', children], ['清明节', qingming]);
  if (year >= 2026) fixed.push(['劳动节', `${year}-05-01`]);
  fixed.push(['端午节', own.get('端午节')], ['中秋节', own.get('中秋节')]);
  if (year >= 2025) fixed.push(['教师节', `${year}-09-28`]);
  fixed.push(['国庆日', own.get('国庆日')]);
  if (year >= 2025) fixed.push(['光复节', `${year}-10-25`], ['行宪纪念日', `${year}-12-25`]);
  for (const [name, date] of fixed) {
    if (!date) throw new Error(`tw ${year}: no date for ${name}`);
    add(date, name);
  }
  for (const [name, date] of fixed) {
    const w = weekDay(date);
    if (w === 6) add(previousFreeWeekday(date, taken), `${name}补假`);
    if (w === 0) add(nextFreeWeekday(date, taken), `${name}补假`);
  }
  return days;
}

function regionDays(region, year) {
  let days;
  if (region === 'tw') {
    days = taiwanDays(year);
  } else {
    days = packageDays(region, year).map((d) => ({
      date: d.date, name: d.substitute ? `${d.name}补假` : d.name, off: true,
    }));
  }
  for (const o of kOverrides[region] || []) {
    if (!o.date.startsWith(String(year))) continue;
    days = days.filter((d) => d.date !== o.date);
    days.push({ date: o.date, name: o.name || '', off: o.off });
  }
  // One entry a date: the first name wins (two holidays on one day).
  const byDate = new Map();
  for (const d of days) if (!byDate.has(d.date)) byDate.set(d.date, d);
  return [...byDate.values()].sort((a, b) => a.date.localeCompare(b.date));
}

function complete(region, days) {
  // A holiday made up on another day ("佛诞翌日", "屠妖节补假") counts too.
  return kRequired[region].every((n) => days.some((d) => d.name && d.name.startsWith(n)));
}

function xmlEscape(s) {
  return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;').replace(/"/g, '&quot;');
}

function write(region, folder) {
  const years = [];
  for (let y = kFirstYear; y <= kLastYear; y++) {
    const days = regionDays(region, y);
    if (complete(region, days)) years.push([y, days]);
    else if (years.length) break;  // the package's lists end: stop at the first gap
  }
  if (!years.length) throw new Error(`${region}: no complete year`);
  const first = years[0][0], last = years[years.length - 1][0];
  const fests = [], free = [], duty = [];
  for (const [, days] of years) {
    for (const d of days) {
      const key = d.date.replace(/-/g, '');
      if (!d.off) {
        duty.push(key);
        continue;
      }
      free.push(key);
      if (d.name) fests.push([key, d.name]);
    }
  }
  let out = '<?xml version="1.0" encoding="utf-8"?>\n';
  out += `<!-- Public holidays of ${region} ${first}-${last}, generated by tools/holiday-regions/generate.js\n`;
  out += `     from the npm package date-holidays ${packageVersion} (ISC; data CC-BY-SA 4.0). Do not edit by hand. -->\n`;
  out += '<Holiday>\n  <Fests>\n';
  fests.forEach(([key, name], i) => { out += `    <Fest ID="${i + 1}" Day="${key}" Desc="${xmlEscape(name)}"/>\n`; });
  out += '  </Fests>\n  <Duty>\n';
  duty.forEach((key, i) => { out += `    <Day ID="${i + 1}">${key}</Day>\n`; });
  out += '  </Duty>\n  <Free>\n';
  free.forEach((key, i) => { out += `    <Day ID="${i + 1}">${key}</Day>\n`; });
  out += '  </Free>\n</Holiday>\n';
  const file = path.join(folder, `holiday-${region}.xml`);
  fs.writeFileSync(file, out);
  console.log(`${file}: ${first}-${last}, ${free.length} rest days, ${duty.length} working days`);
}

const folder = process.argv[2];
if (!folder) {
  console.error('usage: node generate.js <data folder>');
  process.exit(2);
}
for (const region of ['hk', 'tw', 'sg', 'my']) write(region, folder);
