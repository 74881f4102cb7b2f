# Pictures of the notes and birthdays pages and of the reminder window.
# Sourced by generate.sh, whose helpers (icon, svg, icon_at, strip) and
# colours it uses.

# Rows of the notes and birthdays lists, in both theme colours: the finished
# mark (a ticked box) and the open mark (an empty circle), 20-pixel strips
# of four looks; the bell of a row with a reminder (16 px); the copy and
# modify buttons (24-pixel strips, as the delete button); the search button.
for variant in black white; do
  colour=$dark
  [ "$variant" = white ] && colour=$light
  hover="<rect width='24' height='24' rx='5' fill='$accent'/>"
  held="<rect width='24' height='24' rx='5' fill='$pressed'/>"
  for name in copy:copy modify:square-pen; do
    file=${name%%:*} glyph=${name#*:}
    strip 24 24 "$variant/btn_$file.png" "$(icon_at "$glyph" 5 5 14 "$colour" 2)" \
      "$hover$(icon_at "$glyph" 5 5 14 "$light" 2)" "$held$(icon_at "$glyph" 5 5 14 "$light" 2)" \
      "$(icon_at "$glyph" 5 5 14 "$disabled" 2)"
  done
  done_face="<rect x='2' y='2' width='16' height='16' rx='4' fill='#00ccb4'/><path d='m6 10.2 2.8 2.8 5.2-5.6' fill='none' stroke='#ffffff' stroke-width='2' stroke-linecap='round' stroke-linejoin='round'/>"
  strip 20 20 "$variant/btn_checkbox4.png" "$done_face" "$done_face" "$done_face" \
    "<g opacity='0.5'>$done_face</g>"
  open_face() { printf "<circle cx='10' cy='10' r='7.5' fill='none' stroke='%s' stroke-width='1.5'/>" "$1"; }
  strip 20 20 "$variant/btn_radiobox1.png" "$(open_face "$colour")" "$(open_face '#00ccb4')" \
    "$(open_face '#00a894')" "$(open_face "$disabled")"
  icon bell 16 "$colour" "$variant/icon_remind.png"
  icon search 16 "$colour" "$variant/btn_search.png"
done

# The reminder window's bell: white on the accent colour, 48 px.
svg 48 48 remind/bell.png "<circle cx='24' cy='24' r='24' fill='$warn'/>$(icon_at bell-ring 10 10 28 "$light" 2)"
