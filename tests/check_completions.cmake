# Loads the installed shell completions below PREFIX as each shell loads
# them, and checks what they offer: the values of --format and --gender, and
# the options.
cmake_minimum_required(VERSION 3.25)

function(expect what output expected)
  if(NOT output STREQUAL expected)
    message(FATAL_ERROR "${what}: offered\n${output}\nnot\n${expected}")
  endif()
endfunction()

# bash: bash-completion's loader finds the file in the user folder, as it
# finds it in /usr/share/bash-completion for the .deb.
set(complete [=[
source "$BASH_COMPLETION"
__load_completion namedice || exit 1
offer() {
  COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMPREPLY=()
  _namedice
  printf '%s\n' "${COMPREPLY[@]}"
}
offer namedice --format = ''
offer namedice --gender = m
offer namedice --gender f
offer namedice --he
]=])
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env
          BASH_COMPLETION_USER_DIR=${PREFIX}/share/bash-completion
          BASH_COMPLETION=${BASH_COMPLETION}
          ${BASH} --norc --noprofile -c "${complete}"
  OUTPUT_VARIABLE bash_output RESULT_VARIABLE status)
expect("bash (status ${status})" "${bash_output}"
       "text\ntsv\ncsv\njsonl\nmale\nmixed\nfemale\n--header\n--help\n")

# zsh: compinit registers the function for namedice from its fpath.
execute_process(
  COMMAND ${ZSH} -f -c
          "fpath=(${PREFIX}/share/zsh/site-functions $fpath)
           autoload -Uz compinit && compinit -u -D
           print -r -- $_comps[namedice]"
  OUTPUT_VARIABLE zsh_output)
expect("zsh" "${zsh_output}" "_namedice\n")

# fish: the vendor folder below XDG_DATA_DIRS, for a command on the PATH.
# (fish sets its completion path in its own configuration, so only the
# user's is left out, by giving it an empty home.)
set(home ${PREFIX}/../completions-home)
file(MAKE_DIRECTORY ${home})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "PATH=${PREFIX}/bin:$ENV{PATH}"
          XDG_DATA_DIRS=${PREFIX}/share HOME=${home}
          XDG_CONFIG_HOME=${home} XDG_DATA_HOME=${home} ${FISH} -c
          "complete -C 'namedice --format='; complete -C 'namedice --gender m'"
  OUTPUT_VARIABLE fish_output)
expect("fish" "${fish_output}"
       "--format=csv\twrite each name in a format
--format=jsonl\twrite each name in a format
--format=text\twrite each name in a format
--format=tsv\twrite each name in a format
male\tgiven names for a gender
mixed\tgiven names for a gender
")
message(STATUS "bash, zsh and fish offer the options and their values")
