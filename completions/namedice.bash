# bash completion for namedice: its options, the letters of -g, and the
# values of --gender, --format and --spelling. Installed where bash-completion
# loads it on demand (share/bash-completion/completions/namedice); or source
# it.
#
# namedice reads the value of -n, -f, -s and -g only when it is glued to the
# letter: "-n 5" prints one name. So TAB leaves no space after -n, -f, -s or
# -g without its value, and offers -g with its letters glued on. The long
# options take "--format=csv" as well as "--format csv"; they are offered as
# "--format=", with no space either.

_namedice() {
  local cur=${COMP_WORDS[COMP_CWORD]} option= prefix=
  # bash splits "--format=cs" at the "=" into "--format", "=" and "cs", and
  # then completes the text after the "=" alone.
  if [[ $cur == = ]]; then
    option=${COMP_WORDS[COMP_CWORD - 1]}
    cur=
  elif ((COMP_CWORD >= 2)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == = &&
    ${COMP_LINE:0:COMP_POINT} == *="$cur" ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then # where "=" does not split words
    option=${cur%%=*}
    prefix=$option=
    cur=${cur#*=}
  elif ((COMP_CWORD >= 2)); then # "--format csv": the value is the next word
    option=${COMP_WORDS[COMP_CWORD - 1]}
  fi

  local values=
  case $option in
    --gender) values="male female none mixed" ;;
    --format) values="text tsv csv jsonl" ;;
    --spelling) values="listed plain german" ;;
    --seed | --skip)
      # A number: nothing to offer, and no option in its place.
      COMPREPLY=()
      return
      ;;
  esac
  if [[ -n $values ]]; then
    mapfile -t COMPREPLY < <(compgen -P "$prefix" -W "$values" -- "$cur")
    return
  fi

  case $cur in
    -[gG]*)
      mapfile -t COMPREPLY < <(compgen -W "${cur:0:2}m ${cur:0:2}f ${cur:0:2}x" \
        -- "$cur")
      ;;
    # A count is typed right after the letter: nothing to offer, and so no
    # space after it.
    -[nfsNFS]*) COMPREPLY=() ;;
    -*)
      mapfile -t COMPREPLY < <(compgen -W "-n -f -s -gm -gf -gx --gender=
        --seed= --skip= --unique --format= --header --plain --spelling=
        --help --version" -- "$cur")
      # One space setting holds for every candidate; when any of them takes
      # a glued value, none gets a space, as a missing space is only a
      # keystroke while a stray one loses the value.
      local word
      for word in "${COMPREPLY[@]}"; do
        if [[ $word == *= || $word == -[nfs] ]]; then
          compopt -o nospace 2>/dev/null
          break
        fi
      done
      ;;
  esac
}
complete -F _namedice namedice
