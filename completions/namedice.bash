# bash completion for namedice: its options, and the values of --format and
# --gender. Installed where bash-completion loads it on demand
# (share/bash-completion/completions/namedice); or source it.

_namedice() {
  local cur=${COMP_WORDS[COMP_CWORD]} option=
  # bash splits "--format=cs" at the "=" into "--format", "=" and "cs".
  if [[ $cur == = ]]; then
    option=${COMP_WORDS[COMP_CWORD - 1]}
    cur=
  elif ((COMP_CWORD >= 2)) && [[ ${COMP_WORDS[COMP_CWORD - 1]} == = ]]; then
    option=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $cur == --*=* ]]; then # where "=" does not split words
    option=${cur%%=*}
    cur=${cur#*=}
  elif ((COMP_CWORD >= 1)); then
    option=${COMP_WORDS[COMP_CWORD - 1]}
  fi

  local values=
  case $option in
    --format) values="text tsv csv jsonl" ;;
    --gender) values="male female mixed none" ;;
    --seed | --skip)
      COMPREPLY=()
      return
      ;;
  esac
  if [[ -n $values ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$values" -- "$cur")
    return
  fi

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "-n -f -s -gm -gf --gender= --seed=
      --skip= --unique --format= --header --plain --help --version" -- "$cur")
    # An option that takes its value after "=" gets no space after it.
    if [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]]; then
      compopt -o nospace 2>/dev/null
    fi
  fi
}
complete -F _namedice namedice
