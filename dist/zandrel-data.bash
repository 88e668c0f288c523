# bash completion for zandrel-data: its commands, each command's options, the field names
# that --field, --fields, --sort and --by take, and the formats of --format.

_zandrel_data() {
  local current=${COMP_WORDS[COMP_CWORD]}
  local previous=${COMP_WORDS[COMP_CWORD - 1]}
  local commands="list find export import report check help"
  local fields="title publisher type computer version media copyright cost"

  # The command is the first word after the program's name that is not -C's folder or an
  # option.
  local command="" i
  for ((i = 1; i < COMP_CWORD; i++)); do
    case ${COMP_WORDS[i]} in
      -C) ((i++)) ;;
      -*) ;;
      *) command=${COMP_WORDS[i]}; break ;;
    esac
  done

  case $previous in
    -C)
      COMPREPLY=($(compgen -d -- "$current"))
      return
      ;;
    --field | --sort | --by)
      COMPREPLY=($(compgen -W "$fields" -- "$current"))
      return
      ;;
    --fields)
      # A comma-separated list: complete the name after the last comma.
      local done_part="" last=$current
      if [[ $current == *,* ]]; then
        done_part=${current%,*},
        last=${current##*,}
      fi
      COMPREPLY=($(compgen -P "$done_part" -W "$fields" -- "$last"))
      return
      ;;
    --format)
      local formats
      case $command in
        list | find) formats="table csv tsv json jsonl" ;;
        report) formats="table json" ;;
        export) formats="csv tsv json jsonl sqlite" ;;
        import) formats="csv tsv json jsonl" ;;
      esac
      COMPREPLY=($(compgen -W "$formats" -- "$current"))
      return
      ;;
    -o | --max-records)
      [[ $previous == -o ]] && COMPREPLY=($(compgen -f -- "$current"))
      return
      ;;
  esac

  if [[ -z $command ]]; then
    if [[ $current == -* ]]; then
      COMPREPLY=($(compgen -W "-C --help --version" -- "$current"))
    else
      COMPREPLY=($(compgen -W "$commands" -- "$current"))
    fi
    return
  fi

  local options
  case $command in
    list) options="--format --fields --sort" ;;
    find) options="--field --contains --regex --case-sensitive --format --fields --sort" ;;
    export) options="--format -o --fields --sort" ;;
    import) options="--format --append --replace --dry-run --skip-duplicates --quiet --strict --max-records" ;;
    report) options="--format --by" ;;
    help)
      COMPREPLY=($(compgen -W "$commands" -- "$current"))
      return
      ;;
  esac
  if [[ $current == -* ]]; then
    COMPREPLY=($(compgen -W "$options --help" -- "$current"))
  elif [[ $command == import ]]; then
    COMPREPLY=($(compgen -f -- "$current"))
  fi
}

complete -F _zandrel_data zandrel-data
