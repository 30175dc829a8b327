# Writes a gzipped man page from a program's own --help and --version output
# with help2man, adding the help of its subcommands (and of the commands
# within them), the sections of SECTIONS and a SEE ALSO section.
#   cmake -DPROGRAM=path -DDESCRIPTION=text [-DSUBCOMMANDS=ON] -DSECTIONS=file
#         -DOTHER_PROGRAM=name -DOUTPUT=name.1.gz -P make_manpage.cmake
# With SUBCOMMANDS, the subcommands are the ones the program lists with
# --completion-words. SECTIONS is a help2man include file ([EXIT STATUS] and
# so on).
#
# Characters outside ASCII are written as troff escapes, each with a
# stand-in (<U+7D2B>) for output devices that lack the glyph, so that the
# page reads cleanly in the C locale as well as in a UTF-8 one.
find_program(HELP2MAN help2man REQUIRED)
find_program(PERL perl REQUIRED)
find_program(GZIP gzip REQUIRED)
get_filename_component(program_name "${PROGRAM}" NAME)

# Text shown as it stands: no line may start a roff request, and backslashes
# are printed, not read as escapes.
function(roff_literal text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(run_program out)
  execute_process(COMMAND "${PROGRAM}" ${ARGN} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " args)
    message(FATAL_ERROR "${program_name} ${args} failed (${status})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The first line of --version names the program and its version; the rest
# (the chart rules' version) is not part of the page's header.
run_program(version_text --version)
string(REGEX REPLACE "\n.*" "" version_line "${version_text}")

# The words the program lists after "commands PATH", or nothing.
function(listed_commands words path out)
  set(found "")
  if(words MATCHES "(^|\n)commands ${path} ([^\n]*)")
    string(REPLACE " " ";" found "${CMAKE_MATCH_2}")
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(include_text "")
if(SUBCOMMANDS)
  run_program(words --completion-words)
  listed_commands("${words}" "-" subcommands)
  if(NOT subcommands)
    message(FATAL_ERROR "${program_name} --completion-words listed no subcommands")
  endif()
  string(APPEND include_text "[COMMANDS]\n")
  foreach(sub IN LISTS subcommands)
    set(commands "${sub}")
    listed_commands("${words}" "${sub}" nested)
    foreach(n IN LISTS nested)
      list(APPEND commands "${sub} ${n}")
    endforeach()
    foreach(command IN LISTS commands)
      string(REPLACE " " ";" args "${command}")
      run_program(help ${args} --help)
      roff_literal("${help}" help)
      string(APPEND include_text ".SS \"${program_name} ${command}\"\n.nf\n${help}.fi\n")
    endforeach()
  endforeach()
endif()
if(SECTIONS)
  file(READ "${SECTIONS}" sections)
  string(APPEND include_text "${sections}")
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
                        "--version-string=${version_line}" "--include=${OUTPUT}.include" "--output=${page}.utf8"
                        "${PROGRAM}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man ${program_name} failed (${status})")
endif()

# Every character outside ASCII as \[uXXXX], defined after the title line as
# its code point wherever the output device has no glyph for it.
set(escape [=[
my %seen;
s/([^\x00-\x7f])/$seen{ord $1} = 1; sprintf("\\[u%04X]", ord $1)/ge;
my $stand_ins = join "", map { sprintf(".if !c\\[u%04X] .char \\[u%04X] <U+%04X>\n", $_, $_, $_) }
                         sort { $a <=> $b } keys %seen;
s/^(\.TH [^\n]*\n)/$1$stand_ins/m or die "no title line\n";
print;
]=])
execute_process(COMMAND "${PERL}" -CSD -0777 -ne "${escape}" "${page}.utf8" OUTPUT_FILE "${page}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "escaping the characters of ${page} failed (${status})")
endif()
execute_process(COMMAND "${GZIP}" -9nf "${page}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip ${page} failed (${status})")
endif()
