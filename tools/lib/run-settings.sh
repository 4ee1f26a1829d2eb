# The settings ./run gives the client against the development server, kept here so that ./run
# and the tests that start a client the way ./run does read them from one place. Sourced.
#
# run_http_port GAME_PORT: the HTTP port ./run has the server bind beside its game port, and
# where ./run --client looks for the web pages of a server that ./run started.
run_http_port() { echo $(($1 + 1)); }

# run_client_settings GAME_PORT HTTP_PORT: one NAME=value a line. Local mode on the server's
# game port; the web pages (the lobby list of "Lobby Select", the news, the banners) from its
# HTTP port, unless BAIZE_WEB_BASE already names a web server.
run_client_settings() {
  printf '%s\n' BAIZE_LOCAL=1 "BAIZE_LOCAL_PORT=$1" "BAIZE_WEB_BASE=${BAIZE_WEB_BASE:-http://127.0.0.1:$2/}"
}
