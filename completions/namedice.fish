# fish completion for namedice: its options, and the values of --format and
# --gender. Installed in share/fish/vendor_completions.d.

complete -c namedice -f
complete -c namedice -s n -x -d 'print N names'
complete -c namedice -s f -x -d 'N given names in each name'
complete -c namedice -s s -x -d 'N surnames in each name'
complete -c namedice -s g -x -a 'm f' -d 'given names for a gender'
complete -c namedice -l gender -x -a 'male female mixed none' -d 'given names for a gender'
complete -c namedice -l seed -x -d 'roll the dice from seed N'
complete -c namedice -l skip -x -d 'leave out the first K names'
complete -c namedice -l unique -d 'no name repeats an earlier one'
complete -c namedice -l format -x -a 'text tsv csv jsonl' -d 'write each name in a format'
complete -c namedice -l header -d 'first a line naming the fields'
complete -c namedice -l plain -d 'each part in its plain form'
complete -c namedice -l help -d 'show the help and exit'
complete -c namedice -l version -d 'show the version and exit'
