# bash completion for ringwald-cli: its commands, their options and the choices of each option.
# Made from `ringwald-cli --help`.
_ringwald_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
  local path="" words="" reply="" files="" i w
  # The command path typed so far: the leading words that name commands.
  for ((i = 1; i < COMP_CWORD; i++)); do
    w=${COMP_WORDS[i]}
    case "${path:+$path }$w" in
      "fight") path="fight" ;;
      "odds") path="odds" ;;
      "season") path="season" ;;
      "boxers") path="boxers" ;;
      "boxer") path="boxer" ;;
      "boxer show") path="boxer show" ;;
      "boxer add") path="boxer add" ;;
      "boxer edit") path="boxer edit" ;;
      "boxer remove") path="boxer remove" ;;
      "boxer export") path="boxer export" ;;
      "boxer import") path="boxer import" ;;
      "boxer chances") path="boxer chances" ;;
      "record") path="record" ;;
      "stats") path="stats" ;;
      "rankings") path="rankings" ;;
      "titles") path="titles" ;;
      "titles vacate") path="titles vacate" ;;
      "bouts") path="bouts" ;;
      "replay") path="replay" ;;
      "undo") path="undo" ;;
      "backup") path="backup" ;;
      "restore") path="restore" ;;
      "roster") path="roster" ;;
      "roster build") path="roster build" ;;
      "roster update") path="roster update" ;;
      "roster export") path="roster export" ;;
      "calibrate") path="calibrate" ;;
      "help") path="help" ;;
      *) [[ $w == -* ]] || [[ -n $path ]] || break ;;
    esac
  done
  case $path in
    "")
      words="fight odds season boxers boxer record stats rankings titles bouts replay undo backup restore roster calibrate help -h --help --version --data"
      case $prev in
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "fight")
      words="-h --help --raw --rounds --seed --division --no-post --title --data --json"
      case $prev in
      --rounds) reply="3 6 10 12 15" ;;
      --seed) reply=NONE ;;
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "odds")
      words="-h --help --division --rounds --json --data --timings --threads"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --rounds) reply="3 6 10 12 15" ;;
      --data) reply=FILE ;;
      --threads) reply=NONE ;;
      *) ;;
      esac ;;
    "season")
      words="-h --help --division --rounds --seed --start --title-bout --yes --data --json"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --rounds) reply="3 6 10 12 15" ;;
      --seed) reply=NONE ;;
      --start) reply=NONE ;;
      --title-bout) reply="12 15" ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "boxers")
      words="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight -h --help --division --data --csv --json"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "boxer")
      words="show add edit remove export import chances -h --help"
      case $prev in
      *) ;;
      esac ;;
    "boxer show")
      words="-h --help --division --json --data"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "boxer add")
      words="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight -h --help --division --last --first --qualifier --stem --power --chin --defence --hand-speed --cut-resistance --durability --ring-generalship --dirtiness --scoring --stoppage-resistance --bad-nights --work-rate --injuries --token --unset-token --dry-run --data"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --last) reply=NONE ;;
      --first) reply=NONE ;;
      --qualifier) reply=NONE ;;
      --stem) reply=NONE ;;
      --power) reply=NONE ;;
      --chin) reply=NONE ;;
      --defence) reply=NONE ;;
      --hand-speed) reply=NONE ;;
      --cut-resistance) reply=NONE ;;
      --durability) reply=NONE ;;
      --ring-generalship) reply=NONE ;;
      --dirtiness) reply=NONE ;;
      --scoring) reply=NONE ;;
      --stoppage-resistance) reply=NONE ;;
      --bad-nights) reply=NONE ;;
      --work-rate) reply=NONE ;;
      --injuries) reply=NONE ;;
      --token) reply=FILE ;;
      --unset-token) reply=NONE ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "boxer edit")
      words="-h --help --division --last --first --qualifier --stem --power --chin --defence --hand-speed --cut-resistance --durability --ring-generalship --dirtiness --scoring --stoppage-resistance --bad-nights --work-rate --injuries --token --unset-token --dry-run --data"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --last) reply=NONE ;;
      --first) reply=NONE ;;
      --qualifier) reply=NONE ;;
      --stem) reply=NONE ;;
      --power) reply=NONE ;;
      --chin) reply=NONE ;;
      --defence) reply=NONE ;;
      --hand-speed) reply=NONE ;;
      --cut-resistance) reply=NONE ;;
      --durability) reply=NONE ;;
      --ring-generalship) reply=NONE ;;
      --dirtiness) reply=NONE ;;
      --scoring) reply=NONE ;;
      --stoppage-resistance) reply=NONE ;;
      --bad-nights) reply=NONE ;;
      --work-rate) reply=NONE ;;
      --injuries) reply=NONE ;;
      --token) reply=FILE ;;
      --unset-token) reply=NONE ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "boxer remove")
      words="-h --help --division --dry-run --data"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "boxer export")
      words="-h --help --division --data"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "boxer import")
      words="-h --help --dry-run --data"
      files=yes
      case $prev in
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "boxer chances")
      words="-h --help --division --rounds --json --threads --data"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --rounds) reply=NONE ;;
      --threads) reply=NONE ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "record")
      words="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight -h --help --division --data --csv --json"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "stats")
      words="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight -h --help --division --sort --data --csv --json"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --sort) reply="name wins losses kos winpct kopct" ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "rankings")
      words="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight -h --help --division --data --csv --json"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "titles")
      words="vacate -h --help --division --data --json"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "titles vacate")
      words="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight -h --help"
      case $prev in
      *) ;;
      esac ;;
    "bouts")
      words="-h --help --division --boxer --data --csv --json"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --boxer) reply=NONE ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "replay")
      words="-h --help --data --json"
      case $prev in
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "undo")
      words="-h --help --dry-run --yes --data"
      case $prev in
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "backup")
      words="-h --help --force --data"
      files=yes
      case $prev in
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "restore")
      words="-h --help --data"
      files=yes
      case $prev in
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "roster")
      words="build update export -h --help"
      case $prev in
      *) ;;
      esac ;;
    "roster build")
      words="-h --help --reset"
      files=yes
      case $prev in
      *) ;;
      esac ;;
    "roster update")
      words="-h --help --dry-run --data"
      files=yes
      case $prev in
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "roster export")
      words="-h --help"
      files=yes
      case $prev in
      *) ;;
      esac ;;
    "calibrate")
      words="-h --help --division --rounds --seeds --threads --data"
      case $prev in
      --division) reply="heavyweight cruiserweight lightheavy middleweight jrmiddleweight welterweight jrwelterweight lightweight jrlightweight featherweight jrfeatherweight bantamweight flyweight" ;;
      --rounds) reply=NONE ;;
      --seeds) reply=NONE ;;
      --threads) reply=NONE ;;
      --data) reply=FILE ;;
      *) ;;
      esac ;;
    "help")
      words="-h --help"
      case $prev in
      *) ;;
      esac ;;
  esac
  if [[ $reply == NONE ]]; then
    COMPREPLY=()
  elif [[ $reply == FILE ]]; then
    mapfile -t COMPREPLY < <(compgen -f -- "$cur")
  elif [[ -n $reply ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$reply" -- "$cur")
  elif [[ -n $files && $cur != -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur"; compgen -f -- "$cur")
  else
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
  fi
}
complete -o filenames -F _ringwald_cli ringwald-cli
