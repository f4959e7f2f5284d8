# An Exec program as the desktop-entry format wants it: plain when it holds only safe
# characters, else double-quoted with its reserved characters escaped and "%" doubled; then
# the string escape of the value itself (backslashes doubled; line feed, carriage return and
# tab written as \n, \r, \t, so that the value stays on its line).
function(tarnwick_desktop_exec program out)
  if(program MATCHES "^[A-Za-z0-9/._+-]+$")
    set(${out} "${program}" PARENT_SCOPE)
    return()
  endif()
  string(REPLACE "\\" "\\\\" quoted "${program}")
  string(REPLACE "\"" "\\\"" quoted "${quoted}")
  string(REPLACE "`" "\\`" quoted "${quoted}")
  string(REPLACE "$" "\\$" quoted "${quoted}")
  string(REPLACE "%" "%%" quoted "${quoted}")
  string(REPLACE "\\" "\\\\" quoted "${quoted}")
  string(REPLACE "\n" "\\n" quoted "${quoted}")
  string(REPLACE "\r" "\\r" quoted "${quoted}")
  string(REPLACE "\t" "\\t" quoted "${quoted}")
  set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()
