# Pictures of the calendar views: the day detail panel, the date picker and
# the day-flag list. Sourced by generate.sh, whose helpers (icon, svg,
# icon_at, strip) and colours it uses.

# 宜 and 忌 of the almanac: 16-pixel badges, green and red, as the cell badges.
cjk16="font-family='Noto Sans CJK SC' font-weight='bold' font-size='11.5' fill='#ffffff' text-anchor='middle'"
svg 16 16 calendar/icon_yi.png "<rect width='16' height='16' rx='3.5' fill='#2a9d5c'/><text x='8' y='12.2' $cjk16>宜</text>"
svg 16 16 calendar/icon_ji.png "<rect width='16' height='16' rx='3.5' fill='$danger'/><text x='8' y='12.2' $cjk16>忌</text>"

# Close button of the detail panel (drawn over a hover face by the panel) and
# the note rows' delete button (four looks: normal, hover, pressed, disabled),
# in both theme colours.
for variant in black white; do
  colour=$dark
  [ "$variant" = white ] && colour=$light
  icon x 16 "$colour" "$variant/btn_close2.png"
  del=()
  faces=("" "<rect width='24' height='24' rx='5' fill='$danger'/>" "<rect width='24' height='24' rx='5' fill='#c7373c'/>" "")
  glyphs=("$colour" "$light" "$light" "$disabled")
  for i in 0 1 2 3; do
    del+=("${faces[$i]}$(icon_at trash-2 5 5 14 "${glyphs[$i]}" 2)")
  done
  strip 24 24 "$variant/btn_delete.png" "${del[@]}"
done

# The empty list of the detail panel and of the notes, birthdays and vault
# pages: a notebook and "暂无记录".
for variant in black white; do
  colour="#8a9099"
  [ "$variant" = white ] && colour="#d6dae0"
  svg 160 140 "$variant/icon_norecord.png" "$(icon_at notebook-text 48 16 64 "$colour" 1.5)<text x='80' y='112' font-family='Noto Sans CJK SC' font-size='14' fill='$colour' text-anchor='middle'>暂无记录</text>"
done

# The day-flag list: the delete button of a row (muted, red under the
# pointer) and the picture of an empty list.
del=()
faces=("" "<rect width='24' height='24' rx='5' fill='#fde8e9'/>" "<rect width='24' height='24' rx='5' fill='#f9c9cb'/>" "")
glyphs=("$muted" "$danger" "#c7373c" "$disabled")
for i in 0 1 2 3; do
  del+=("${faces[$i]}$(icon_at trash-2 5 5 14 "${glyphs[$i]}" 2)")
done
strip 24 24 note/btn_delete.png "${del[@]}"
svg 140 110 note/icon_none.png "$(icon_at calendar-off 42 8 56 '#b4bcc8' 1.5)<text x='70' y='96' font-family='Noto Sans CJK SC' font-size='13' fill='#8a9099' text-anchor='middle'>暂无标注</text>"

# The confirm button of the date picker: 确定 on the accent colour, four looks.
ok=()
okfills=("$accent" "#4a90ff" "$pressed" "#a9c8fb")
for i in 0 1 2 3; do
  ok+=("<rect x='0.5' y='0.5' width='59' height='29' rx='5' fill='${okfills[$i]}'/><text x='30' y='20.5' font-family='Noto Sans CJK SC' font-size='14' fill='#ffffff' text-anchor='middle'>确定</text>")
done
strip 60 30 btn/btn_confirm.png "${ok[@]}"
