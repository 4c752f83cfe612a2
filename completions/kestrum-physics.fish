# fish completion for kestrum-physics. The formula words and category words
# are filled in from the catalogue when the project builds.

set -l formula_words @KESTRUM_FORMULA_WORDS@
set -l categories @KESTRUM_CATEGORY_WORDS@

# Where the word being completed stands: "first" while options may come and
# no command has begun, "mode" once -f, --list or --write-reference was given
# (options only), "command" for the command's word after "--", "help" for
# the word after help, "value" among a command's values. Options stand
# first; -f and -j take the next word.
function __kestrum_physics_at
    set -l tokens (commandline -opc)
    set -e tokens[1]
    set -l state first
    set -l command 0
    set -l n (count $tokens)
    set -l i 1
    while test $i -le $n
        switch $tokens[$i]
            case --
                set command (math $i + 1)
                break
            case -f --file -j --jobs
                contains -- $tokens[$i] -f --file; and set state mode
                set i (math $i + 1)
            case '-f?*' '--file=*' --list '--list=*' --write-reference '--write-reference=*'
                set state mode
            case '-*'
            case '*'
                set command $i
                break
        end
        set i (math $i + 1)
    end
    if test $command -gt $n
        set state command
    else if test $command -gt 0
        set state value
        if test $command -eq $n; and test "$tokens[$n]" = help
            set state help
        end
    end
    contains -- $state $argv
end

complete -c kestrum-physics -f
complete -c kestrum-physics -n '__kestrum_physics_at first command' -a "help $formula_words"
complete -c kestrum-physics -n '__kestrum_physics_at help' -a "$formula_words"
complete -c kestrum-physics -n '__kestrum_physics_at first mode' -s f -l file -r -F -d 'Answer each line of FILE'
complete -c kestrum-physics -n '__kestrum_physics_at first mode' -s j -l jobs -x -d 'Answer a batch with N workers'
complete -c kestrum-physics -n '__kestrum_physics_at first mode' -l json -d 'Each answer as one JSON object'
complete -c kestrum-physics -n '__kestrum_physics_at first mode' -l value -d 'Only the values of results'
complete -c kestrum-physics -n '__kestrum_physics_at first mode' -s u -l line-buffered -d 'Write each answer at once'
complete -c kestrum-physics -n '__kestrum_physics_at first mode' -l list -x -a "$categories" -d 'The category listing, or its lines with TERM'
complete -c kestrum-physics -n '__kestrum_physics_at first mode' -l write-reference -x -a '(__fish_complete_directories)' -d 'Write physics_formulas_help.txt'
complete -c kestrum-physics -n '__kestrum_physics_at first mode' -s h -l help -d 'Print the usage'
complete -c kestrum-physics -n '__kestrum_physics_at first mode' -l version -d 'Print the version and licence'
