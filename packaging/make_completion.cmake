# Writes the bash completion of ziwei-cli from the words the program itself
# lists for this build.
#   cmake -DPROGRAM=ziwei-cli -DTEMPLATE=ziwei-cli.bash.in -DOUTPUT=ziwei-cli -P make_completion.cmake
execute_process(COMMAND "${PROGRAM}" --completion-words OUTPUT_VARIABLE ZIWEI_CLI_WORDS
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR ZIWEI_CLI_WORDS STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --completion-words failed (${status})")
endif()
if(ZIWEI_CLI_WORDS MATCHES "'")
  message(FATAL_ERROR "a completion word holds a quote, which the table cannot keep")
endif()
string(STRIP "${ZIWEI_CLI_WORDS}" ZIWEI_CLI_WORDS)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
