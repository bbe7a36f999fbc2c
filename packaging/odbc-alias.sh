# The ODBC driver name of the stores' scale databases, shared by scripts/setup and the
# maintainer scripts of the package (which carry a copy of this text, as a purge runs after the
# package's files are gone). pictor's connection strings name "MySQL ODBC 5.1 Driver"; the
# MariaDB driver answers to that name. unixODBC counts the users of a driver entry
# (UsageCount): each registration adds one, each release takes one off, and the entry goes
# with its last user, so a package and a test machine's own registration leave each other's
# entry in place.
tessel_odbc_alias="MySQL ODBC 5.1 Driver"

# Adds one user of the alias, creating the entry for the MariaDB driver when it is missing.
tessel_odbc_alias_add() {
  tessel_odbc_driver=$(dpkg -L odbc-mariadb 2>/dev/null | grep '/libmaodbc\.so$' | head -n 1)
  if [ -z "$tessel_odbc_driver" ]; then
    echo "the MariaDB ODBC driver (odbc-mariadb) is not installed" >&2
    return 1
  fi
  tessel_odbc_template=$(mktemp)
  printf '[%s]\nDescription=MariaDB Connector/ODBC under the name the scale databases use\nDriver=%s\n' \
    "$tessel_odbc_alias" "$tessel_odbc_driver" >"$tessel_odbc_template"
  odbcinst -i -d -f "$tessel_odbc_template" >/dev/null
  tessel_odbc_status=$?
  rm -f "$tessel_odbc_template"
  return $tessel_odbc_status
}

# True when the alias is registered.
tessel_odbc_alias_present() {
  odbcinst -q -d -n "$tessel_odbc_alias" >/dev/null 2>&1
}

# Registers the alias unless it is there already (any number of runs leave one entry).
tessel_odbc_alias_ensure() {
  tessel_odbc_alias_present || tessel_odbc_alias_add
}

# Takes one user off the alias; the entry goes when no user is left.
tessel_odbc_alias_release() {
  command -v odbcinst >/dev/null 2>&1 || return 0
  tessel_odbc_alias_present || return 0
  odbcinst -u -d -n "$tessel_odbc_alias" >/dev/null
}
