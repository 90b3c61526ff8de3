# The letters beyond ASCII that the German forms hold, each followed by the
# roff escape the manual page writes it as, and functions that turn text
# from one into the other.
set(UMLAUTS
    "ä" "\\(:a" "ö" "\\(:o" "ü" "\\(:u"
    "Ä" "\\(:A" "Ö" "\\(:O" "Ü" "\\(:U"
    "ß" "\\(ss")

# Sets `out` to `text` with its letters beyond ASCII as roff escapes.
function(roff_from_utf8 out text)
  set(letters ${UMLAUTS})
  while(letters)
    list(POP_FRONT letters letter escape)
    string(REPLACE "${letter}" "${escape}" text "${text}")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Sets `out` to `text` with those roff escapes as the letters, in UTF-8.
function(utf8_from_roff out text)
  set(letters ${UMLAUTS})
  while(letters)
    list(POP_FRONT letters letter escape)
    string(REPLACE "${escape}" "${letter}" text "${text}")
  endwhile()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
