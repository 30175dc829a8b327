# Writes a gzipped man page from a program's own --help and --version output
# with help2man, adding the help of its subcommands and a SEE ALSO section.
#   cmake -DPROGRAM=path -DDESCRIPTION=text [-DSUBCOMMANDS=ON] -DOTHER_PROGRAM=name
#         -DOUTPUT=name.1.gz -P make_manpage.cmake
# With SUBCOMMANDS, the subcommands are the ones the program lists with
# --completion-words.
find_program(HELP2MAN help2man REQUIRED)
find_program(GZIP gzip REQUIRED)
get_filename_component(program_name "${PROGRAM}" NAME)

# Text shown as it stands: no line may start a roff request, and backslashes
# are printed, not read as escapes.
function(roff_literal text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(include_text "")
if(SUBCOMMANDS)
  execute_process(COMMAND "${PROGRAM}" --completion-words OUTPUT_VARIABLE words RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT words MATCHES "(^|\n)commands ([^\n]*)")
    message(FATAL_ERROR "${program_name} --completion-words listed no subcommands (${status})")
  endif()
  string(REPLACE " " ";" subcommands "${CMAKE_MATCH_2}")
  string(APPEND include_text "[COMMANDS]\n")
  foreach(sub IN LISTS subcommands)
    execute_process(COMMAND "${PROGRAM}" ${sub} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${program_name} ${sub} --help failed (${status})")
    endif()
    roff_literal("${help}" help)
    string(APPEND include_text ".SS \"${program_name} ${sub}\"\n.nf\n${help}.fi\n")
  endforeach()
endif()
string(APPEND include_text "[SEE ALSO]
.BR ${OTHER_PROGRAM} (1)
.PP
The conventions the charts follow and a legend of the chart texts are in
conventions.md; the options, exit statuses and JSON documents of ziwei-cli in
cli.md; both in the documentation folder of the installation
(share/doc/ziwei).
")
file(WRITE "${OUTPUT}.include" "${include_text}")

string(REGEX REPLACE "\\.gz$" "" page "${OUTPUT}")
execute_process(COMMAND "${HELP2MAN}" --no-info --no-discard-stderr --locale=C.UTF-8 --section=1 "--name=${DESCRIPTION}"
                        "--include=${OUTPUT}.include" "--output=${page}" "${PROGRAM}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man ${program_name} failed (${status})")
endif()
execute_process(COMMAND "${GZIP}" -9nf "${page}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${page} failed (${status})")
endif()
