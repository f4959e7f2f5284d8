# An Exec program as the desktop-entry format wants it: plain when it holds only safe
# characters, else double-quoted with its reserved characters escaped and "%" doubled; then
# the string escape of the value itself.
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
  set(${out} "\"${quoted}\"" PARENT_SCOPE)
endfunction()
