# Pictures of the password vault. Sourced by generate.sh, whose helpers
# (svg, strip) and colours it uses; drawn here, no icon set needed.

for variant in black white; do
  colour=$dark
  [ "$variant" = white ] && colour=$light
  # The keypad's dots: 20-pixel frames, an empty place (0), a typed digit
  # (1); the other two looks repeat them.
  empty="<circle cx='10' cy='10' r='6' fill='none' stroke='$colour' stroke-width='1.5'/>"
  typed="<circle cx='10' cy='10' r='6.75' fill='$colour'/>"
  strip 20 20 "$variant/btn_checkbox3.png" "$empty" "$typed" "$empty" "$typed"
  # Lock the vault (a padlock) and change its code (a key), 16 px.
  svg 16 16 "$variant/btn_pw_lock.png" "<rect x='3' y='7' width='10' height='7.5' rx='1.5' fill='none' stroke='$colour' stroke-width='1.5'/><path d='M5.25 7V5a2.75 2.75 0 0 1 5.5 0v2' fill='none' stroke='$colour' stroke-width='1.5'/><circle cx='8' cy='10.75' r='1' fill='$colour'/>"
  svg 16 16 "$variant/btn_pw_set.png" "<circle cx='5' cy='11' r='3' fill='none' stroke='$colour' stroke-width='1.5'/><path d='m7.2 8.8 6.3-6.3M11 5l1.8 1.8M9.4 6.6l1.4 1.4' fill='none' stroke='$colour' stroke-width='1.5' stroke-linecap='round'/>"
done
