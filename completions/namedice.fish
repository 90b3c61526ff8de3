# fish completion for namedice: its options, the letters of -g, and the
# values of --gender, --format and --spelling. Installed in
# share/fish/vendor_completions.d.
#
# namedice reads the value of -n, -f, -s and -g only when it is glued to the
# letter: "-n 5" prints one name. fish puts a space after every option it
# completes, so these four are not declared as options: -g is offered with
# its letters glued on (-gm, -gf, -gx), and -n, -f and -s, whose value is a
# number, are left to be typed (where TAB then adds nothing). The long
# options take "--format csv" as well as "--format=csv"; where such a value
# is due, no option is offered ("--seed --unique" is a bad seed).

complete -c namedice -f

function __namedice_option_due
    not contains -- (commandline -opc)[-1] --gender --seed --skip --format --spelling
end

function __namedice_value_of
    test (commandline -opc)[-1] = $argv[1]
end

# Only for "-" and "-g...": fish would also offer -gf for a "-f" typed to
# give a count, as it matches any part of a candidate.
function __namedice_gender_token
    __namedice_option_due; and string match -qr -- '^-([gG].*)?$' (commandline -ct)
end
complete -c namedice -n __namedice_gender_token -a -gm -d 'male given names'
complete -c namedice -n __namedice_gender_token -a -gf -d 'female given names'
complete -c namedice -n __namedice_gender_token -a -gx -d 'no given names'

# Each long option with a value: the option, with its value after "=", and
# its value in the next word.
complete -c namedice -n __namedice_option_due -l gender -x -a 'male female none mixed' -d 'given names for a gender'
complete -c namedice -n '__namedice_value_of --gender' -a 'male female none mixed' -d 'given names for a gender'
complete -c namedice -n __namedice_option_due -l seed -x -d 'roll the dice from seed N'
complete -c namedice -n __namedice_option_due -l skip -x -d 'leave out the first K names'
complete -c namedice -n __namedice_option_due -l format -x -a 'text tsv csv jsonl' -d 'write each name in a format'
complete -c namedice -n '__namedice_value_of --format' -a 'text tsv csv jsonl' -d 'write each name in a format'
complete -c namedice -n __namedice_option_due -l spelling -x -a 'listed plain german' -d 'how to spell each part'
complete -c namedice -n '__namedice_value_of --spelling' -a 'listed plain german' -d 'how to spell each part'

complete -c namedice -n __namedice_option_due -l unique -d 'no name repeats an earlier one'
complete -c namedice -n __namedice_option_due -l header -d 'first a line naming the fields'
complete -c namedice -n __namedice_option_due -l plain -d 'each part in its plain form'
complete -c namedice -n __namedice_option_due -l help -d 'show the help and exit'
complete -c namedice -n __namedice_option_due -l version -d 'show the version and exit'
