#!/usr/bin/env bash
# Generates the weather icons of the resource pack: the 71 weather words the
# weather service uses (and "未知", "断网") in the scale folders 1x, 2x, 3x of
# both families:
#   resources/img/weather/<scale>/<word>.png           the top bar's strip
#                                                      (24, 36, 54 px)
#   resources/img/calendar/weather/<scale>/<word>.png  the forecast window
#                                                      (48, 64, 96 px)
# from the open-licence Meteocons set (npm package @bybas/weather-icons 2.0.0,
# MIT licence, by Bas Milius), its "fill" style. The icons are animated SVG;
# the first frame is rasterised. Each word is mapped below to the icon that
# shows it; "断网" (no network) is Meteocons' cloud in grey crossed out by this
# script, "未知" its "not available" in a lighter grey.
# Reproducible: pinned package, fixed sizes. Needs node/npm and rsvg-convert
# (Debian librsvg2-bin) at generation time only; the pictures are committed.
#   cd tools/weather-icons && npm ci && ./generate.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
icons="$here/node_modules/@bybas/weather-icons/production/fill/all"
out="$here/../../resources/img"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# word -> Meteocons icon
declare -A map=(
  [晴]=clear-day [晴间多云]=partly-cloudy-day [多云]=cloudy [阴]=overcast
  [毛毛雨细雨]=drizzle [小雨]=drizzle [小雨中雨]=rain [中雨]=rain [雨]=rain
  [中雨大雨]=raindrops [大雨]=raindrops [大雨暴雨]=raindrops [暴雨]=raindrops
  [暴雨大暴雨]=raindrops [大暴雨]=raindrops [大暴雨特大暴雨]=raindrops
  [特大暴雨]=raindrops [极端降雨]=raindrops
  [阵雨]=partly-cloudy-day-rain [强阵雨]=partly-cloudy-day-rain
  [雷阵雨]=thunderstorms-day-rain [强雷阵雨]=thunderstorms-rain
  [雷阵雨并伴有冰雹]=partly-cloudy-day-hail [冰雹]=hail
  [冻雨]=sleet [雨夹雪]=sleet [雨雪天气]=sleet [阵雨夹雪]=partly-cloudy-day-sleet
  [小雪]=snow [小雪中雪]=snow [中雪]=snow [雪]=snow
  [中雪大雪]=snowflake [大雪]=snowflake [大雪暴雪]=snowflake [大雪-暴雪]=snowflake
  [暴雪]=snowflake [阵雪]=partly-cloudy-day-snow
  [轻雾]=mist [雾]=fog [大雾]=fog [浓雾]=fog [强浓雾]=fog [特强浓雾]=fog
  [霾]=haze [中度霾]=haze [雾霾]=haze-day [重度霾]=smoke [严重霾]=smoke
  [扬沙]=dust [沙尘]=dust [沙尘暴]=dust-wind [强沙尘暴]=dust-wind
  [热]=thermometer-warmer [冷]=thermometer-colder
  [平静]=wind-beaufort-0 [微风]=wind-beaufort-3 [和风]=wind-beaufort-4
  [清风]=wind-beaufort-5 [强风劲风]=wind-beaufort-6 [疾风]=wind-beaufort-7
  [大风]=wind-beaufort-8 [烈风]=wind-beaufort-9 [风暴]=wind-beaufort-10
  [狂爆风]=wind-beaufort-11 [飓风]=wind-beaufort-12 [有风]=wind
  [热带风暴]=hurricane [龙卷风]=tornado
  [未知]=UNKNOWN [断网]=OFFLINE
)

# The crossed-out cloud: Meteocons' cloud with a red stroke over it, the cloud
# in a mid grey that stands out at 3:1 or more from the light bar of the
# dark-text scheme and from the dark bar of the white-text one alike (its
# white would vanish on the light bar, leaving only the red stroke).
sed -e 's|</svg>$|<path d="M16 50L48 14" fill="none" stroke="#e5484d" stroke-width="3.5" stroke-linecap="round"/></svg>|' \
  -e 's/#f3f7fe/#8d939d/g' -e 's/#deeafb/#858c97/g' -e 's/#e6effc/#838a95/g' \
  "$icons/cloudy.svg" >"$work/OFFLINE.svg"
grep -q 'stroke="#e5484d"' "$work/OFFLINE.svg"
! grep -q '#f3f7fe' "$work/OFFLINE.svg"
# "N/A" in a grey that shows on dark and light backgrounds alike.
sed -e 's/#374151/#a5aab2/g' "$icons/not-available.svg" >"$work/UNKNOWN.svg"

render() { # word size dest
  local src="$icons/${map[$1]}.svg"
  [ -f "$work/${map[$1]}.svg" ] && src="$work/${map[$1]}.svg"
  rsvg-convert -w "$2" -h "$2" "$src" -o "$3"
}

count=0
for family in "weather:24:36:54" "calendar/weather:48:64:96"; do
  IFS=: read -r folder s1 s2 s3 <<<"$family"
  for scale in 1x:$s1 2x:$s2 3x:$s3; do
    dir="$out/$folder/${scale%%:*}"
    rm -rf "$dir"
    mkdir -p "$dir"
    for word in "${!map[@]}"; do
      render "$word" "${scale#*:}" "$dir/$word.png"
      count=$((count + 1))
    done
  done
done
[ "${#map[@]}" -eq 71 ] || { echo "expected 71 words, have ${#map[@]}" >&2; exit 1; }
echo "weather icons: ${#map[@]} words, $count pictures"
