/*
 * Holds the texts that pass between an open preview page and the server: the script put into a
 * page, the script that polls, and the reading and answering of a poll. channelQueryOf turns a
 * request target into what the asker already has; eventDue compares that with the present news and
 * yields event text or nothing. The polling script takes that text apart, remembers the new
 * generation or failure number and sends it with its next request. The C++ side keeps no state
 * between calls.
 */
#include "preview/reload_channel.h"

#include <httplib.h>

#include <charconv>

namespace tarsel::preview {

namespace {

// from_chars stops at the first character that is no digit and still reports success for those
// before it, so the end check is what makes "12x" count as 0 and not 12. A number too large for
// the type sets ec and gives 0 too.
unsigned long numberOf(const httplib::Params& params, const char* name) {
  const auto found = params.find(name);
  if (found == params.end()) return 0;
  const std::string& text = found->second;
  unsigned long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc{} && end == text.data() + text.size() ? value : 0;
}

// The box that shows a failed export over the page; the page made with one has it already.
constexpr std::string_view kShowFailure =
    "function show(text){var p=document.getElementById(\"tarseldoc-preview-error\");if(!p){"
    "p=document.createElement(\"pre\");p.id=\"tarseldoc-preview-error\";p.style.cssText="
    "\"position:fixed;top:0;left:0;right:0;margin:0;padding:1em;background:#b00020;color:#fff;"
    "white-space:pre-wrap;z-index:2147483647\";document.body.appendChild(p);}"
    "p.textContent=text;}";

// As a shared worker it asks the server for every open page of this preview in the browser; a
// page that has no shared workers loads it itself (window.tarseldocPage) and asks once a second,
// without waiting, so that its own requests never hold a connection.
constexpr std::string_view kChannelScript = R"js(// The preview's reload channel (tarseldoc serve).
(function () {
  'use strict';
  var shared = typeof SharedWorkerGlobalScope !== 'undefined' &&
      self instanceof SharedWorkerGlobalScope;
  var listeners = [];
  var news = null;  // the last news, told again to a page that comes later
  var generation = null;
  var failed = 0;
  var asking = false;

  function tell(listener, what) {
    if (shared) listener.postMessage(what); else listener(what);
  }
  function tellAll(what) {
    news = what;
    listeners.forEach(function (listener) { tell(listener, what); });
  }
  // A server-sent event's fields: "event: NAME", "data: LINE" (one per line), "retry: MS".
  function fieldsOf(text) {
    var fields = {event: '', data: [], retry: 0};
    text.split('\n').forEach(function (line) {
      var colon = line.indexOf(':');
      if (colon <= 0) return;
      var name = line.slice(0, colon), value = line.slice(colon + 1).replace(/^ /, '');
      if (name === 'event') fields.event = value;
      else if (name === 'data') fields.data.push(value);
      else if (name === 'retry') fields.retry = parseInt(value, 10) || 0;
    });
    fields.data = fields.data.join('\n');
    return fields;
  }
  function ask() {
    asking = true;
    var url = '/__tarseldoc/events?since=' + generation + '&failed=' + failed +
        (shared ? '' : '&wait=0');
    fetch(url, {cache: 'no-store'}).then(function (response) {
      if (!response.ok) throw new Error('the channel answered ' + response.status);
      var serial = response.headers.get('X-Tarseldoc-Failed');
      return response.text().then(function (text) {
        var fields = fieldsOf(text);
        if (fields.event === 'reload') {
          generation = Number(fields.data);
          tellAll({type: 'reload', generation: generation});
        } else if (fields.event === 'failed') {
          failed = Number(serial) || failed;
          tellAll({type: 'failed', data: fields.data});
        }
        setTimeout(ask, fields.retry || (shared ? 0 : 1000));
      });
    }).catch(function () {
      setTimeout(ask, 2000);  // the server is away for now
    });
  }
  function join(listener, since) {
    listeners.push(listener);
    if (generation === null) generation = since;
    else if (news) tell(listener, news);
    if (!asking) ask();
  }

  if (shared) {
    self.onconnect = function (connected) {
      var port = connected.ports[0];
      port.onmessage = function (message) {
        if (message.data !== null) return join(port, message.data);
        var at = listeners.indexOf(port);  // the page has gone
        if (at >= 0) listeners.splice(at, 1);
      };
    };
  } else if (self.tarseldocPage) {
    join(self.tarseldocPage.heard, self.tarseldocPage.since);
  }
})();
)js";

}  // namespace

// A target without '?' leaves the defaults standing. Its since of 0 differs from the generation
// news starts with, 1, so eventDue has a reload for it.
ChannelQuery channelQueryOf(std::string_view target) {
  ChannelQuery query;
  const std::size_t mark = target.find('?');
  if (mark == std::string_view::npos) return query;
  httplib::Params params;
  httplib::detail::parse_query_text(std::string(target.substr(mark + 1)), params);
  query.since = numberOf(params, "since");
  query.failed = numberOf(params, "failed");
  const auto wait = params.find("wait");
  query.wait = wait == params.end() || wait->second != "0";
  return query;
}

// Gives each line its own field: "a\nb" becomes "data: a" and "data: b", then the blank line that
// ends the event. Left whole, "b" would be read as a field of its own. Empty data still gives one
// data line, as the loop writes before it tests for the end.
std::string eventOf(std::string_view name, std::string_view data) {
  std::string event = "event: " + std::string(name) + "\n";
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = data.find_first_of("\r\n", at);
    event += "data: " + std::string(data.substr(at, end - at)) + "\n";
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return event + "\n";
}

// A page of another generation is told to reload before any failure is mentioned. Generations are
// compared for difference, not size, so a page holding 5 is also told to reload when the news says
// 1. A failure stays due until the asker sends its serial back.
std::optional<std::string> eventDue(const ChannelQuery& query, const ChannelNews& news) {
  if (query.since != news.generation) return eventOf("reload", std::to_string(news.generation));
  if (!news.failure.empty() && query.failed != news.failureSerial)
    return eventOf("failed", news.failure);
  return std::nullopt;
}

// Posting since joins the page to the worker, null on pagehide takes it off the list, and pageshow
// joins it again when it returns from the browser's page cache. A page ignores a reload to the
// generation it already shows, so the worker can repeat its last news to a late page without a
// loop.
std::string pageChannelScript(unsigned long generation) {
  // The page keeps its place; a failed export shows its message over the page until the next
  // good one reloads it.
  const std::string script(kChannelScriptPath);
  // When SharedWorker is absent or its constructor throws, control falls through to the script
  // element. window.tarseldocPage has to be set before that element is added, since channel.js
  // looks for it just once, as it runs.
  return "<script>(function(){var since=" + std::to_string(generation) + ";" +
         std::string(kShowFailure) +
         "function heard(n){if(n.type===\"reload\"){if(n.generation!==since)location.reload();}"
         "else if(n.type===\"failed\"){show(n.data);}}"
         "if(window.SharedWorker){try{var w=new SharedWorker(\"" +
         script +
         "\");w.port.onmessage=function(e){heard(e.data);};w.port.postMessage(since);"
         "addEventListener(\"pagehide\",function(){w.port.postMessage(null);});"
         "addEventListener(\"pageshow\",function(e){if(e.persisted)w.port.postMessage(since);});"
         "return;}catch(x){}}"
         "window.tarseldocPage={since:since,heard:heard};var s=document.createElement(\"script\");"
         "s.src=\"" +
         script + "\";(document.head||document.documentElement).appendChild(s);})();</script>";
}

std::string_view channelScript() {
  return kChannelScript;
}

}  // namespace tarsel::preview
